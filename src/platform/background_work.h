#pragma once
// Work that runs on a thread of its own while the loop goes on, one piece at a time: what it posts reaches
// the loop as events. A piece abandoned for another, or for the end of the program, is told to stop, and
// nothing it posts after that reaches the loop.
#include "platform/event_queue.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

class BackgroundWork {
  public:
    // What a piece of work is handed: whether it should stop, and the way to the loop's queue.
    class Channel {
      public:
        bool stopped() const { return stopped_->load(); }
        // The piece's number, as start() returned it.
        int number() const { return number_; }
        // Safe from any thread: the event is put in the queue by the loop's own thread, unless the piece has
        // been abandoned by then.
        template <class Kind> void post(Kind event) const {
            const std::shared_ptr<std::atomic<bool>> stopped = stopped_;
            EventQueue* events = events_;
            QMetaObject::invokeMethod(
                receiver_,
                [events, stopped, event = std::move(event)]() mutable {
                    if (!stopped->load()) events->post(std::move(event));
                },
                Qt::QueuedConnection);
        }

      private:
        friend class BackgroundWork;
        QObject* receiver_ = nullptr;
        EventQueue* events_ = nullptr;
        std::shared_ptr<std::atomic<bool>> stopped_;
        int number_ = 0;
    };
    using Work = std::function<void(const Channel& channel)>;

    explicit BackgroundWork(EventQueue& events);
    // Stops the piece running and waits for it.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Abandons the piece before, if any, and starts this one on a thread of its own; where no thread can be
    // had it runs here and now, its events still reaching the loop. Returns the piece's number, never 0.
    int start(Work work);
    // Abandons the piece running: it is told to stop and waited for, and none of its events comes after.
    void stop();

  private:
    EventQueue& events_;
    std::unique_ptr<QObject> receiver_; // lives on the loop's thread, which it hands the events to
    std::unique_ptr<QThread> thread_;
    std::shared_ptr<std::atomic<bool>> stopped_;
    int number_ = 0;
};
