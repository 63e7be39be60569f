#pragma once
// The window of a file the viewer shows: at most 262144 bytes from an offset, which moves by steps that
// stop at the file's first and last byte.
#include "core/viewer_state.h"

#include <algorithm>
#include <cstdint>

// One window on or back.
constexpr std::int64_t windowStep = maxRomSize;

// The offset a step of delta bytes leads to: never before the first byte nor past the last one (0 for an
// empty file).
constexpr std::int64_t steppedOffset(std::int64_t offset, std::int64_t delta, std::int64_t fileSize) {
    const std::int64_t last = std::max<std::int64_t>(fileSize - 1, 0);
    // Both parts stay far from the limits of the type: a file is shorter than 2^62 bytes.
    return std::clamp<std::int64_t>(offset + delta, 0, last);
}
