#pragma once
// Work split into bands, run on Qt's thread pool (no more threads than the process may run on) and on the
// calling thread, which takes every band that no worker has taken: a worker that never starts costs speed,
// never the result.
#include <functional>

// Lets an encoder choose its band count from the picture's size and the cores the process may use.
constexpr int automaticBands = 0;

// The processors this process may run on (its CPU affinity, not the machine's count), at least 1.
int usableCores();
// Runs band(0) ... band(count - 1), each once, and returns when all of them have ended. False when any band
// threw (std::bad_alloc from its working memory); the caller then drops the whole result.
bool runBands(int count, const std::function<void(int)>& band);
