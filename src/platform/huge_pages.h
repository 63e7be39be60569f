#pragma once
// Large pictures are written once, right after they are allocated; asking for huge pages first spares the
// kernel a fault for every 4 KiB of fresh memory, which otherwise costs more than writing the pixels.
#include <cstddef>

void adviseHugePages(void* start, std::size_t bytes);
