#pragma once
// Keys of the viewer bound to command ids: each is answered whichever of the viewer's windows is active
// (the main window or the inspector) and reports a key event with its id; the menu bar carries none of them.
#include "platform/event_queue.h"

#include <QKeySequence>
#include <QPointer>
#include <map>

class QAction;
class QWidget;

class Keys {
  public:
    explicit Keys(EventQueue& events) : events_(events) {}

    // Binds the key to the command id on the window; a second binding of the same id replaces the first.
    // Nothing without a window.
    void bind(QWidget* window, int commandId, const QKeySequence& key);
    // The binding of a command id, or nullptr; triggering it is pressing the key.
    QAction* action(int commandId) const;

  private:
    EventQueue& events_;
    std::map<int, QPointer<QAction>> actions_;
};
