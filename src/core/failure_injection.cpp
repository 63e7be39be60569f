/*
 * Keeps a countdown for each resource in shared static state: failNext sets it, injectedFailure
 * spends it request by request, and stopFailing clears them all, with changes to the plans made
 * under one mutex.
 */
#include "core/failure_injection.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

// Must match the number of Resource values, which index both arrays unchecked.
constexpr std::size_t resourceCount = 5;

struct Plan {
    int after = 0;
    int count = 0;
};

// Bands ask from several threads at once. Without a plan the answer is one relaxed load.
struct Plans {
    std::array<std::atomic<bool>, resourceCount> armed{};
    std::array<Plan, resourceCount> plans{};
    std::mutex mutex;
};

Plans& plans() {
    static Plans all;
    return all;
}

} // namespace

void failNext(Resource resource, int count, int after) {
    Plans& all = plans();
    const std::lock_guard lock(all.mutex);
    all.plans[std::size_t(resource)] = Plan{after, count};
    all.armed[std::size_t(resource)].store(count != 0);
}

void stopFailing() {
    Plans& all = plans();
    const std::lock_guard lock(all.mutex);
    for (std::size_t i = 0; i < resourceCount; ++i) {
        all.plans[i] = Plan{};
        all.armed[i].store(false);
    }
}

bool injectedFailure(Resource resource) {
    Plans& all = plans();
    const auto i = std::size_t(resource);
    if (!all.armed[i].load(std::memory_order_relaxed)) return false;
    const std::lock_guard lock(all.mutex);
    Plan& plan = all.plans[i];
    // With after 1 and count 2, one request passes, two fail, and the second failure disarms the
    // resource.
    if (plan.after > 0) {
        --plan.after;
        return false;
    }
    // Another thread may have used the last failure between the flag check and the lock.
    if (plan.count == 0) return false;
    if (plan.count > 0 && --plan.count == 0) all.armed[i].store(false);
    return true;
}
