#pragma once
// Keys of the viewer bound to command ids: each is answered whichever of the viewer's windows is active
// (the main window or the inspector) and reports a key event with its id; the menu bar carries none of them.
#include "platform/event_queue.h"

#include <QKeySequence>
#include <QPointer>
#include <map>

class QAction;
class QWidget;

// The object name of a command's key binding ("key 12"), an action of the window it is bound on, by which
// tools outside the viewer find it; triggering it is pressing the key.
QString keyActionName(int commandId);

class Keys {
  public:
    explicit Keys(EventQueue& events) : events_(events) {}

    // Binds the key to the command id on the window; a second binding of the same id replaces the first.
    // Nothing without a window.
    void bind(QWidget* window, int commandId, const QKeySequence& key);

  private:
    QAction* action(int commandId) const;

    EventQueue& events_;
    std::map<int, QPointer<QAction>> actions_;
};
