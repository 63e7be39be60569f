#pragma once
// Resources that can run out: a worker thread, a picture, a band's working memory, an encoded buffer; and a
// read from a file, which a failing disk refuses. Every place that takes one asks here first, so a test can
// make the next requests fail on demand and show that the viewer survives each failure without exhausting
// the machine or finding a broken disk.
#include <new>

enum class Resource { workerThread, picture, band, encodedBuffer, fileRead };

// After `after` more requests for the resource succeed, the next `count` fail; a negative count fails all
// of them until stopFailing().
void failNext(Resource resource, int count, int after = 0);
void stopFailing();
// Whether this request fails; a failure that was asked for is used up by it.
bool injectedFailure(Resource resource);
// Throws std::bad_alloc when this request fails, as the allocation it stands before would.
inline void allocationCheckpoint(Resource resource) {
    if (injectedFailure(resource)) throw std::bad_alloc();
}

// Failures for the lifetime of a scope, so a test that fails leaves none behind for the next.
class InjectedFailures {
  public:
    InjectedFailures(Resource resource, int count, int after = 0) { failNext(resource, count, after); }
    ~InjectedFailures() { stopFailing(); }
    InjectedFailures(const InjectedFailures&) = delete;
    InjectedFailures& operator=(const InjectedFailures&) = delete;
};
