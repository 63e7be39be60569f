#pragma once
// The queue of events the viewer's loop takes one at a time; waiting for one runs Qt's own event loop.
#include "platform/events.h"

#include <deque>
#include <optional>
#include <utility>

class EventQueue {
  public:
    // Each kind of event is built in its place in the queue: GCC 12 takes a copy or move of the whole
    // variant for one that may read the QString of a drop that is not there.
    template <class Kind> void post(Kind event) {
        events_.emplace_back(std::in_place_type<Kind>, std::move(event));
    }
    // The oldest event, after running Qt's loop until there is one.
    Event wait();
    // The oldest event when there is one and it is of the kind asked for; nothing otherwise, without
    // waiting.
    template <class Predicate> std::optional<Event> takeIf(Predicate wanted) {
        if (events_.empty() || !wanted(events_.front())) return std::nullopt;
        Event event = std::move(events_.front());
        events_.pop_front();
        return event;
    }
    // A window that has gone takes its pending close requests with it.
    void forgetCloseRequests(int window);

  private:
    std::deque<Event> events_;
};
