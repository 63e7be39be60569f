/*
 * Waits by running Qt's event loop again and again, since one pass may end without anything having
 * been posted.
 */
#include "platform/event_queue.h"

#include <QCoreApplication>

Event EventQueue::wait() {
    while (events_.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
}

void EventQueue::forgetCloseRequests(int window) {
    std::erase_if(events_, [window](const Event& e) {
        const auto* close = std::get_if<CloseEvent>(&e);
        return close && close->window == window;
    });
}
