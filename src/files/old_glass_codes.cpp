/*
 * Turns the numeric glass codes of older design files into glass names, using the code as a
 * position in one of two fixed tables. Lookup checks the text and picks the element; the two name
 * functions bind it to a table, and the two register functions pass the result to Translate, which
 * stores it. The same number means different glasses in the two tables, so the caller must know
 * whose glass place the text came from.
 */
#include "files/old_glass_codes.h"

#include <array>
#include <charconv>

namespace voran {

namespace {

// Code c is element c - 1.
constexpr std::array<std::string_view, 200> kOldSchott{
    "BAF3",   "BAF4",   "BAF8",   "BAF9",    "BAF13",   "BAF50",   "BAF51",   "BAF52",   "BAFN6",
    "BAFN10", "BAFN11", "BALF4",  "BALF5",   "BALF50",  "BALKN3",  "BAK1",    "BAK2",    "BAK4",
    "BAK5",   "BAK50",  "BASF1",  "BASF2",   "BASF6",   "BASF10",  "BASF12",  "BASF13",  "BASF51",
    "BASF52", "BASF54", "BASF56", "BASF57",  "BASF64A", "BK1",     "BK3",     "BK6",     "BK7",
    "UBK7",   "BK8",    "BK10",   "F1",      "F2",      "F3",      "F4",      "F5",      "F6",
    "F7",     "F8",     "F9",     "F13",     "F14",     "F15",     "FN11",    "FK3",     "FK5",
    "FK51",   "FK52",   "FK54",   "K3",      "K4",      "K5",      "K7",      "K10",     "K11",
    "K50",    "UK50",   "KF3",    "KF6",     "KF9",     "KZFN1",   "KZFN2",   "KZFS1",   "KZFSN2",
    "KZFSN4", "KZFSN5", "KZFS6",  "KZFS7A",  "KZFS8",   "KZFSN9",  "LAF2",    "LAF3",    "LAFN7",
    "LAFN8",  "LAF9",   "LAFN10", "LAF11A",  "LAF13",   "LAF20",   "LAFN21",  "LAF22A",  "LAFN23",
    "LAFN24", "LAFN28", "LAKN6",  "LAKN7",   "LAK8",    "LAK9",    "LAK10",   "LAK11",   "LAKN12",
    "LAKL12", "LAKN13", "LAKN14", "LAK16A",  "LAK21",   "LAKL21",  "LAKN22",  "LAK23",   "LAK28",
    "LAK31",  "LAK33",  "LASF3",  "LASFN9",  "LASF14A", "LASFN15", "LASF18A", "LASFN30", "LASFN31",
    "LASF32", "LASF33", "LASF35", "LASF36A", "LF5",     "LF7",     "LF8",     "LLF1",    "LLF2",
    "LLF6",   "LLF7",   "PK1",    "PK2",     "PK3",     "PK50",    "PK51A",   "PSK2",    "PSK3",
    "PSK50",  "PSK52",  "PSK53A", "PSK54",   "SF1",     "SF2",     "SF3",     "SF4",     "SFL4",
    "SF5",    "SF6",    "SFL6",   "SF8",     "SF9",     "SF10",    "SF11",    "SF12",    "SF13",
    "SF14",   "SF15",   "SF16",   "SF18",    "SF19",    "SF53",    "SF54",    "SF55",    "SF56A",
    "SFL56",  "SF57",   "SFL57",  "SF58",    "SF59",    "SF63",    "SF64A",   "SK1",     "SK2",
    "SK3",    "SK4",    "SK5",    "SK6",     "SK7",     "SK8",     "SK10",    "SK11",    "SK12",
    "SK13",   "SK14",   "SK15",   "SK16",    "SK18A",   "SK51",    "SK55",    "SSK1",    "SSK2",
    "SSK3",   "SSK4A",  "SSKN5",  "SSKN8",   "SSK50",   "SSK51",   "TIF3",    "TIFN5",   "TIF6",
    "ZK1",    "ZKN7",
};

// The order is the data: code 15 is element 14, "S-BSL7". Inserting, removing or sorting names,
// here or in the table above, would give old files other glasses. A name too many does not
// compile, but one too few compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 111> kOldOhara{
    "S-BAH10", "S-BAH11", "S-BAH27", "S-BAH28", "S-BAL2",  "S-BAL3",  "S-BAL11", "S-BAL12",
    "S-BAL14", "S-BAL35", "S-BAL41", "S-BAL42", "S-BAM4",  "S-BAM12", "S-BSL7",  "S-BSM2",
    "S-BSM4",  "S-BSM10", "S-BSM14", "S-BSM15", "S-BSM16", "S-BSM18", "S-BSM25", "S-BSM28",
    "S-BSM71", "S-BSM81", "S-FPL51", "S-FPL52", "S-FPL53", "S-FSL5",  "S-FTM16", "S-LAH51",
    "S-LAH52", "S-LAH53", "S-LAH55", "S-LAH58", "S-LAH59", "S-LAH60", "S-LAH63", "S-LAH64",
    "S-LAH65", "S-LAH66", "S-LAL7",  "S-LAL8",  "S-LAL9",  "S-LAL10", "S-LAL12", "S-LAL13",
    "S-LAL14", "S-LAL18", "S-LAL54", "S-LAL56", "S-LAL59", "S-LAL61", "S-LAM2",  "S-LAM3",
    "S-LAM51", "S-LAM52", "S-LAM54", "S-LAM55", "S-LAM60", "S-LAM66", "S-NPH1",  "S-NSL3",
    "S-NSL5",  "S-NSL36", "S-PHM52", "S-PHM53", "S-TIH4",  "S-TIH6",  "S-TIH10", "S-TIH11",
    "S-TIH13", "S-TIH14", "S-TIH18", "S-TIH23", "S-TIH53", "S-TIL1",  "S-TIL2",  "S-TIL6",
    "S-TIL25", "S-TIL27", "S-TIM1",  "S-TIM2",  "S-TIM5",  "S-TIM8",  "S-TIM22", "S-TIM25",
    "S-TIM27", "S-TIM28", "S-TIM35", "S-TIM39", "S-YGH51", "BAH32",   "BAM3",    "BPH5",
    "BPH8",    "BPM51",   "BSM9",    "BSM22",   "PBH1",    "PBH3",    "PBH71",   "PBL26",
    "PBM3",    "LAH78",   "LAL58",   "LAM7",    "LAM58",   "LAM59",   "LAM61",
};

// The name of the code whose decimal text is exactly `code`, or nothing.
template <std::size_t N>
std::optional<std::string_view> Lookup(const std::array<std::string_view, N>& table,
                                       std::string_view code) {
    // Only the plain decimal text of a code: no sign, blank, point or leading zero.
    if (code.empty() || code.size() > 3 || code[0] == '0') return std::nullopt;
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, but it does stop quietly at the first
    // character that is no digit. With at most three characters the value cannot overflow.
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    // The end test refuses a text with something after the digits, such as "36A".
    if (error != std::errc() || end != code.data() + code.size()) return std::nullopt;
    // N is the size of the table searched: 150 is a code for SCHOTT but not for OHARA. A minus
    // sign passes from_chars, and its negative value is refused here.
    if (value < 1 || value > static_cast<int>(N)) return std::nullopt;
    // SCHOTT code "36" takes element 35, "BK7".
    return table[static_cast<std::size_t>(value - 1)];
}

// The name views a literal of the table and not the register's own text, so overwriting
// GlassDisplayName cannot disturb it.
bool Translate(std::optional<std::string_view> name, GlassRegisters& r) {
    if (!name) return false;
    r.GlassDisplayName = std::string(*name);
    return true;
}

} // namespace

// The returned view points into static data and stays valid while the program runs.
std::optional<std::string_view> OldSchottName(std::string_view code) {
    return Lookup(kOldSchott, code);
}

std::optional<std::string_view> OldOharaName(std::string_view code) {
    return Lookup(kOldOhara, code);
}

// A second call on the same register changes nothing and returns false, because the names in the
// table begin with a letter and so are no codes.
bool OldSchottGlassName(GlassRegisters& r) {
    return Translate(OldSchottName(r.GlassDisplayName), r);
}

// Text that already is a name, such as "S-BSL7", stays in the register and gives false; that
// result therefore does not mean an unknown glass.
bool OldOharaGlassName(GlassRegisters& r) { return Translate(OldOharaName(r.GlassDisplayName), r); }

} // namespace voran
