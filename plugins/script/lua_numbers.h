// Defined conversions of the engine's numbers (doubles) into integers: truncation toward zero,
// saturating at the ends of the target range, with NaN giving 0. The language's own cast is
// undefined for values outside the range; these never are.
#pragma once

#include <cstdint>
#include <limits>

template <typename Integer>
constexpr Integer TruncateNumber(double number) {
    if (number != number) return 0;  // NaN
    // The bounds as doubles: the lower is exact, the upper is one past the maximum.
    constexpr double lower = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double upperExclusive = -lower;
    if (number <= lower) return std::numeric_limits<Integer>::min();
    if (number >= upperExclusive) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(number);
}

// An integer argument: truncated toward zero to a signed 32-bit integer.
constexpr int32_t NumberToInt(double number) {
    return TruncateNumber<int32_t>(number);
}

// A colour argument: truncated toward zero to 64 bits, of which the low 32 are kept, so that
// numbers from 2^31 to 2^32 - 1 (colours with alpha) arrive unchanged.
constexpr uint32_t NumberToColor(double number) {
    return static_cast<uint32_t>(static_cast<uint64_t>(TruncateNumber<int64_t>(number)));
}
