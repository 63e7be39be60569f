#pragma once
// A 24-bit RGB colour, compared for exact equality, and its packed form in a QImage::Format_RGB32 pixel.
#include <cstdint>

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

constexpr std::uint32_t packedPixel(Colour c) {
    return 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

constexpr Colour inkWhite{255, 255, 255};
constexpr Colour backgroundBlack{0, 0, 0};
constexpr Colour backgroundBlue{0, 0, 255};
constexpr Colour defaultGridGreen{0, 255, 0};
