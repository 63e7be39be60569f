#pragma once
// Work split into bands, run on worker threads (no more than the process may run on) and on the calling
// thread, which takes every band that no worker has taken: a thread that cannot be started costs speed,
// never the result, and nothing waits for it.
#include <cstdint>
#include <functional>

// Rows first to end - 1 of a picture.
struct RowRange {
    int first = 0;
    int end = 0;
};
// The rows of band `band` of `count` over `rows` rows: the bands cover every row once, in order, as even
// as whole rows allow.
constexpr RowRange bandRows(int rows, int band, int count) {
    return {int(std::int64_t(rows) * band / count), int(std::int64_t(rows) * (band + 1) / count)};
}

// Lets an encoder choose its band count from the picture's size and the cores the process may use.
constexpr int automaticBands = 0;

// The processors this process may run on (its CPU affinity, not the machine's count), at least 1.
int usableCores();
// Runs band(0) ... band(count - 1), each once, and returns when all of them have ended. False when any band
// threw (std::bad_alloc from its working memory); the caller then drops the whole result.
bool runBands(int count, const std::function<void(int)>& band);
