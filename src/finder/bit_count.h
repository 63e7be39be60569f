#pragma once
// The inked pixels of a glyph row, by table: the scan must not depend on the processor having a
// population-count instruction.
#include <array>
#include <cstdint>

inline constexpr std::array<std::uint8_t, 256> rowBitCounts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (int v = 1; v < 256; ++v)
        counts[std::size_t(v)] = std::uint8_t(counts[std::size_t(v >> 1)] + (v & 1));
    return counts;
}();

inline int inkBits(unsigned row) { return rowBitCounts[row & 0xFF]; }
