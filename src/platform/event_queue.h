#pragma once
// The queue of events the viewer's loop takes one at a time; waiting for one runs Qt's own event loop.
#include "platform/events.h"

#include <deque>
#include <optional>

class EventQueue {
  public:
    void post(const Event& event) { events_.push_back(event); }
    bool empty() const { return events_.empty(); }
    // The oldest event, after running Qt's loop until there is one.
    Event wait();
    std::optional<Event> take();
    void clear() { events_.clear(); }
    // A window that has gone takes its pending close requests with it.
    void forgetCloseRequests(int window);

  private:
    std::deque<Event> events_;
};
