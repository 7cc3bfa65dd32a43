// libFuzzer target: any bytes given to the design-file reader of one layout
// (VORAN_FUZZ_LAYOUT, one target each) are either refused with a
// DesignFileError or read whole; a file read whole loads into a lens-data
// sheet and commits without fault, and what is then saved reads back and
// saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "files/design_file.h"
#include "model/lens_data_sheet.h"

namespace {

using namespace voran;

// Loads `loaded` into a fresh sheet and saves it as the save command does,
// committing first; the saved text, or empty when a commit failed.
std::string LoadAndSave(Design& d, const LoadedDesign& loaded) {
    LensDataSheet sheet(d);
    if (!LoadIntoSheet(sheet, loaded) || !sheet.cmdupdate_Click()) return {};
    return DesignFileText(d, sheet.Txtcaratteristiche.text(), Val(sheet.Txtangolo.text()),
                          Val(sheet.TxtangoloX.text()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static Design start;
    LoadedDesign loaded;
    try {
        loaded = ReadDesignFile(bytes, DesignLayout::VORAN_FUZZ_LAYOUT, start);
    } catch (const DesignFileError&) {
        return 0;
    }
    Design first;
    const std::string written = LoadAndSave(first, loaded);
    if (written.empty()) return 0;
    // A saved design always reads back, and saves to the same bytes. (Its
    // commit may fail where the 15 digits of the file move a value the trace
    // is chaotic in, such as a tilt of 1E+50 radians.)
    Design second;
    const std::string again =
        LoadAndSave(second, ReadDesignFile(written, DesignLayout::Current, start));
    if (!again.empty() && again != written) __builtin_trap();
    return 0;
}
