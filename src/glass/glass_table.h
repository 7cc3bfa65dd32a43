// The compiled-in glass tables: one constant array of plain rows per catalog, in
// catalog order, with a permutation that sorts the keys for binary search. The
// arrays are generated from src/glass/data/*.csv by tools/gen_glass_tables.py
// (into src/glass/catalogs/), so the program reads no file at run time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace voran {

enum class DispersionFormula : std::uint8_t { Sellmeier, PowerSeries };

struct GlassRow {
    std::string_view key;         // the name looked up and stored in designs
    std::string_view displayName; // what an index look-up shows; mostly the key
    DispersionFormula formula;
    bool hasDispersion;         // false where the maker published no constants
    std::array<double, 6> coef; // dispersion slots 1..6 in register order
    std::array<double, 6> dndt; // D0, D1, D2, E0, E1, lambdaTK; zeros where none
    double expansion;           // 1/K; 0 where none is known
    double density;             // g/cm3; 0 where none is known
};

struct GlassTable {
    const GlassRow* rows; // catalog order: rows[p - 1] is position p
    int count;
    const std::uint16_t* byKey; // row indices in ascending key order
};

// True when `byKey` lists every row once in strictly ascending key order; the
// generated tables check it at compile time.
constexpr bool KeysSortedAndUnique(const GlassRow* rows, int count, const std::uint16_t* byKey) {
    for (int i = 0; i < count; ++i)
        if (byKey[i] >= count) return false;
    for (int i = 1; i < count; ++i)
        if (!(rows[byKey[i - 1]].key < rows[byKey[i]].key)) return false;
    return true;
}

extern const GlassTable kSchottTable;
extern const GlassTable kOharaTable;
extern const GlassTable kCorningTable;
extern const GlassTable kHoyaTable;
extern const GlassTable kLzosTable;
extern const GlassTable kSpecialTable;
extern const GlassTable kChengduTable;

} // namespace voran
