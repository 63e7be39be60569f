#include "core/parallel_bands.h"

#include "core/failure_injection.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// One call's bands, shared with the workers it asked for. A worker that starts after every band was taken
// finds nothing left and never touches the caller's band function, which may be gone by then.
struct Bands {
    Bands(int count, const std::function<void(int)>& band) : count(count), band(band) {}

    const int count;
    const std::function<void(int)>& band;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable allEnded;
    int ended = 0;

    void takeUntilNoneLeft() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            // Nothing may leave a pool thread by an exception: that would end the process.
            try {
                band(i);
            } catch (...) {
                failed = true;
            }
            const std::lock_guard lock(mutex);
            if (++ended == count) allEnded.notify_all();
        }
    }
};

// Asks the pool for up to `workers` threads; stops at the first it cannot have.
void startWorkers(const std::shared_ptr<Bands>& bands, int workers) {
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < workers; ++i) {
        if (injectedFailure(Resource::workerThread)) return;
        try {
            if (!pool->tryStart([bands] { bands->takeUntilNoneLeft(); })) return;
        } catch (...) {
            return;
        }
    }
}

} // namespace

int usableCores() { return std::max(1, QThread::idealThreadCount()); }

bool runBands(int count, const std::function<void(int)>& band) {
    if (count <= 0) return true;
    std::shared_ptr<Bands> bands;
    try {
        bands = std::make_shared<Bands>(count, band);
    } catch (const std::bad_alloc&) {
        return false;
    }
    startWorkers(bands, std::min(count, usableCores()) - 1);
    bands->takeUntilNoneLeft();
    std::unique_lock lock(bands->mutex);
    bands->allEnded.wait(lock, [&] { return bands->ended == bands->count; });
    return !bands->failed;
}
