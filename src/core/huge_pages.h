#pragma once
// Large blocks of fresh memory asked to be backed by huge pages: the kernel then faults in and clears one
// 2 MiB page where it would take 512 small ones.
#include <cstddef>

constexpr std::size_t hugePageBytes = std::size_t(2) << 20;

// Advises the whole huge pages inside [start, start + bytes) of a block of at least four of them.
void adviseHugePages(void* start, std::size_t bytes);
