#pragma once
// The bit arithmetic of glyph rows and columns: inked pixels by table (the scan must not depend on the
// processor having a population-count instruction), eight rows as one word, columns turned into rows.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Eight rows of a glyph as one word, row i in byte i counted from the low end: their blank rows, and rows
// equal to others, are then found all at once.
inline std::uint64_t eightRows(const std::uint8_t* rows) {
    std::uint64_t w;
    std::memcpy(&w, rows, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// 0x80 in each byte of x that is zero, 0 in the others.
inline std::uint64_t zeroBytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & low7) + low7) | x | low7);
}

// How many bytes zeroBytes flagged.
inline int flagged(std::uint64_t flags) { return int(((flags >> 7) * 0x0101010101010101ULL) >> 56); }

// Bit i set where row i of the eight is inked: each byte's flag moved to its own bit of the top byte by
// one multiplication (the products never meet, so nothing carries).
inline unsigned inkedRowsOfEight(std::uint64_t w) {
    const std::uint64_t flags = (~zeroBytes(w) >> 7) & 0x0101010101010101ULL;
    return unsigned((flags * 0x0102040810204080ULL) >> 56);
}

// A byte's bits in the other order: the inked rows of a column kept with its top pixel in the high bit.
inline std::uint8_t reversedBits(std::uint8_t b) {
    b = std::uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = std::uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return std::uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Every byte turned into its inverse, in place: through a plain pointer and count, which the compiler makes a
// loop of whole vectors.
inline void invertBytes(std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(~bytes[i]);
}

inline constexpr int columnRows = 8; // pixels a column byte holds

// The picture of a glyph of `width` (up to 8) column bytes: row y holds bit y of each column (bit 7 - y when
// the columns keep their top pixel in the most significant bit), the first column in the row's top bit. The
// columns are an 8 x 8 matrix of bits, turned in three steps of swaps.
inline void columnsToRows(const std::uint8_t* columns, int width, bool msbTop, std::uint8_t* rows) {
    std::uint64_t m = 0;
    for (int x = 0; x < width; ++x) m |= std::uint64_t(columns[x]) << (8 * (7 - x));
    std::uint64_t t = (m ^ (m >> 7)) & 0x00AA00AA00AA00AAULL;
    m ^= t ^ (t << 7);
    t = (m ^ (m >> 14)) & 0x0000CCCC0000CCCCULL;
    m ^= t ^ (t << 14);
    t = (m ^ (m >> 28)) & 0x00000000F0F0F0F0ULL;
    m ^= t ^ (t << 28);
    // Row y is byte y of m from the low end; the top pixel in the most significant bit turns the rows over.
    if (msbTop) m = __builtin_bswap64(m);
    if constexpr (std::endian::native == std::endian::big) m = __builtin_bswap64(m);
    std::memcpy(rows, &m, columnRows);
}
