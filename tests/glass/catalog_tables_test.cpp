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
        for (std::string cell; cells.size() < 23 && std::getline(s, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

double Num(const std::string& t) { return t.empty() ? 0.0 : std::stod(t); }

void ExpectTableMatchesCsv(const Catalog& c, const std::string& stem) {
    auto rows = ReadCsv(stem);
    ASSERT_EQ(static_cast<int>(rows.size()), c.table->count) << stem;
    for (int p = 1; p <= c.table->count; ++p) {
        const auto& cells = rows[static_cast<std::size_t>(p - 1)];
        const GlassRow& row = *GlassAt(c, p);
        SCOPED_TRACE(std::string(row.key));
        EXPECT_EQ(std::stoi(cells[0]), p);
        EXPECT_EQ(row.key, cells[1]);
        EXPECT_EQ(row.displayName, cells[2]);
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

TEST(CatalogTables, MatchTheirDataFiles) { ExpectTableMatchesCsv(SchottCatalog(), "schott"); }

} // namespace
} // namespace voran
