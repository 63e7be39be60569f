#include "core/parallel_bands.h"

#include "core/failure_injection.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
            // Nothing may leave a worker thread by an exception: that would end the process.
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

// The worker threads of the process, kept between calls. A thread counts only once std::thread has made it
// (it throws when the system will not), so bands are handed to threads that run and to no others: nothing
// ever waits on work that no thread holds, neither a call nor the end of the process.
class Workers {
  public:
    ~Workers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Hands the bands to up to `wanted` workers, starting threads as needed; stops at the first worker it
    // cannot have. The caller takes whatever no worker takes.
    void offer(const std::shared_ptr<Bands>& bands, int wanted) {
        const std::lock_guard lock(mutex_);
        for (int i = 0; i < wanted; ++i) {
            if (injectedFailure(Resource::workerThread)) break;
            try {
                if (std::size_t(i) >= threads_.size()) {
                    threads_.reserve(std::size_t(wanted));
                    threads_.emplace_back([this] { serve(); });
                }
                handed_.push_back(bands);
            } catch (...) {
                break;
            }
        }
        wake_.notify_all();
    }

  private:
    void serve() {
        for (;;) {
            std::shared_ptr<Bands> bands;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !handed_.empty(); });
                if (stopping_) return;
                bands = std::move(handed_.front());
                handed_.pop_front();
            }
            bands->takeUntilNoneLeft();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Bands>> handed_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Workers& workers() {
    static Workers all;
    return all;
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
    workers().offer(bands, std::min(count, usableCores()) - 1);
    bands->takeUntilNoneLeft();
    std::unique_lock lock(bands->mutex);
    bands->allEnded.wait(lock, [&] { return bands->ended == bands->count; });
    return !bands->failed;
}
