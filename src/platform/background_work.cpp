#include "platform/background_work.h"

#include "core/failure_injection.h"

#include <QThread>

BackgroundWork::BackgroundWork(EventQueue& events)
    : events_(events), receiver_(std::make_unique<QObject>()) {}

BackgroundWork::~BackgroundWork() { stop(); }

void BackgroundWork::stop() {
    if (stopped_) stopped_->store(true);
    if (thread_) thread_->wait();
    thread_.reset();
}

int BackgroundWork::start(Work work) {
    stop();
    stopped_ = std::make_shared<std::atomic<bool>>(false);
    Channel channel;
    channel.receiver_ = receiver_.get();
    channel.events_ = &events_;
    channel.stopped_ = stopped_;
    channel.number_ = ++number_;
    if (!injectedFailure(Resource::workerThread)) {
        thread_.reset(QThread::create([work, channel] { work(channel); }));
        thread_->start(QThread::LowPriority);
        if (thread_->isRunning() || thread_->isFinished()) return number_;
        thread_.reset();
    }
    // No thread to be had: the work runs on the loop's thread, which waits for it, with the same result.
    work(channel);
    return number_;
}
