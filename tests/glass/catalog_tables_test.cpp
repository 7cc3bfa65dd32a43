// Every compiled-in table against the data file it was generated from: a CSV
// edited without running tools/gen_glass_tables.py fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glass/catalog.h"

namespace voran {
namespace {

// The data folder is found from this source file's own path, so the test doesn't depend on the
// directory it is run from. The header line is dropped, which leaves rows[0] as the glass at
// position 1. A file that can't be opened is reported by a non-fatal check and gives no rows; the
// size check in ExpectTableMatchesCsv then stops before indexing them.
std::vector<std::vector<std::string>> ReadCsv(const std::string& stem) {
    auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../src/glass/data" / (stem + ".csv");
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        // The numeric columns come before the first quoted cell.
        std::vector<std::string> cells;
        std::stringstream s(line);
        // The size is tested before the read, so no more than 23 cells are split off and commas
        // inside the later quoted text do no harm. ExpectTableMatchesCsv reads as far as
        // cells[20], so a line must yield at least 21 cells.
        for (std::string cell; cells.size() < 23 && std::getline(s, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// std::stod throws on empty text, so a blank cell is turned into the 0.0 that the table must hold
// in its place.
double Num(const std::string& t) { return t.empty() ? 0.0 : std::stod(t); }

// Values are compared with no tolerance: the table must hold the very double that the cell's text
// parses to. Cells 4 to 9 are the dispersion slots and 10 to 15 the dn/dT coefficients; 16 and 19
// are not compared.
void ExpectTableMatchesCsv(const Catalog& c, const std::string& stem) {
    auto rows = ReadCsv(stem);
    // A failure here returns from this helper only, so the remaining catalogs are still checked.
    ASSERT_EQ(static_cast<int>(rows.size()), c.table->count) << stem;
    for (int p = 1; p <= c.table->count; ++p) {
        const auto& cells = rows[static_cast<std::size_t>(p - 1)];
        const GlassRow& row = *GlassAt(c, p);
        SCOPED_TRACE(std::string(row.key));
        EXPECT_EQ(std::stoi(cells[0]), p);
        EXPECT_EQ(row.key, cells[1]);
        EXPECT_EQ(row.displayName, cells[2]);
        // Any text other than "Sellmeier" is taken as the power series.
        EXPECT_EQ(row.formula, cells[3] == "Sellmeier" ? DispersionFormula::Sellmeier
                                                       : DispersionFormula::PowerSeries);
        EXPECT_EQ(row.hasDispersion, cells[20] != "missing");
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(row.coef[k], Num(cells[4 + k]));
            EXPECT_EQ(row.dndt[k], Num(cells[10 + k]));
        }
        EXPECT_EQ(row.expansion, Num(cells[17]));
        EXPECT_EQ(row.density, Num(cells[18]));
    }
}

TEST(CatalogTables, MatchTheirDataFiles) {
    ExpectTableMatchesCsv(SchottCatalog(), "schott");
    ExpectTableMatchesCsv(OharaCatalog(), "ohara");
    ExpectTableMatchesCsv(CorningCatalog(), "corning");
    ExpectTableMatchesCsv(HoyaCatalog(), "hoya");
    ExpectTableMatchesCsv(LzosCatalog(), "lzos");
    ExpectTableMatchesCsv(SpecialCatalog(), "special");
    ExpectTableMatchesCsv(ChengduCatalog(), "chengdu");
}

TEST(CatalogTables, EachCatalogUsesItsFormula) {
    for (const Catalog* c : AllCatalogs()) {
        for (int p = 1; p <= c->table->count; ++p) {
            const GlassRow& row = *GlassAt(*c, p);
            // A catalog with a temperature model must be Sellmeier throughout. SPECIAL is the one
            // catalog that mixes both formulas, so its Sellmeier rows are named here.
            bool sellmeier = c->temperatureModel ||
                             (c->name == "SPECIAL" &&
                              (row.key == "CAF2" || row.key == "SILICA" || row.key == "VACUUM"));
            EXPECT_EQ(row.formula,
                      sellmeier ? DispersionFormula::Sellmeier : DispersionFormula::PowerSeries)
                << c->name << " " << row.key;
        }
    }
}

TEST(CatalogTables, HaveTheirMediumCodesAndSizes) {
    struct Case {
        const char* name;
        int code, count;
    } cases[] = {{"SCHOTT", 2, 297}, {"OHARA", 3, 140},  {"CORNING", 5, 94}, {"HOYA", 6, 132},
                 {"LZOS", 7, 54},    {"SPECIAL", 8, 12}, {"CHENGDU", 9, 143}};
    ASSERT_EQ(AllCatalogs().size(), 7u);
    for (const Case& c : cases) {
        const Catalog* byCode = CatalogForMedium(c.code);
        ASSERT_NE(byCode, nullptr) << c.name;
        EXPECT_EQ(byCode->name, c.name);
        // Pointers are compared: look-up by name and by code must reach the same Catalog object,
        // not equal copies.
        EXPECT_EQ(CatalogNamed(c.name), byCode);
        EXPECT_EQ(byCode->table->count, c.count);
    }
    // Code 4 is a gap between OHARA (3) and CORNING (5); the others lie outside the range 2 to 9.
    for (int code : {-1, 0, 1, 4, 10})
        EXPECT_EQ(CatalogForMedium(code), nullptr) << code;
    EXPECT_EQ(CatalogNamed("DIRECT"), nullptr);
    // Catalog names are matched with their case.
    EXPECT_EQ(CatalogNamed("schott"), nullptr);
}

} // namespace
} // namespace voran
