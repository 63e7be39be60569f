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

// The inked pixels of up to 32 rows or columns, by halving: no call into a library where the processor has
// no population-count instruction.
inline int inkBits32(std::uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return int((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
