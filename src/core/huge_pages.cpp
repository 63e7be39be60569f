#include "core/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

void adviseHugePages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < 4 * hugePageBytes) return;
    // Only the whole huge pages inside the block are advised; the block's ends keep small pages.
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + hugePageBytes - 1) & ~(hugePageBytes - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(hugePageBytes - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}
