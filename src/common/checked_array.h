// Fixed-bound array indexed like the design's arrays (0..102, 0..125, 1..10).
// Every access is checked; a bad index throws IndexError. Hot loops copy what
// they need into plain tables once instead of indexing these.
#pragma once

#include <array>
#include <cstddef>

#include "common/errors.h"

namespace voran {

template <typename T, int Lo, int Hi> class CheckedArray {
    static_assert(Hi >= Lo, "empty bounds");

public:
    static constexpr int lower = Lo;
    static constexpr int upper = Hi;
    static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

    T& operator[](long i) { return data_[slot(i)]; }
    const T& operator[](long i) const { return data_[slot(i)]; }

    static bool inBounds(long i) { return i >= Lo && i <= Hi; }
    void fill(const T& v) { data_.fill(v); }

    // Element Lo, for code that has validated its range once (element i is at i - Lo).
    T* raw() { return data_.data(); }
    const T* raw() const { return data_.data(); }

    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t slot(long i) {
        if (i < Lo || i > Hi) throw IndexError(i, Lo, Hi);
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, count> data_{};
};

} // namespace voran
