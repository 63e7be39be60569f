#pragma once
// Wheel turns in the viewer's windows: over the sheet scroller they follow the scroller's own rule, elsewhere
// in a window they go to that window's message hook. Either way Qt's own wheel handling never sees them.
#include "platform/message_hook.h"

#include <QObject>
#include <map>

class Scroller;
class TopWindows;
class QWidget;

class WheelRouting : public QObject {
  public:
    WheelRouting(const TopWindows& windows, Scroller& scroller);
    ~WheelRouting() override;

    void setHook(int window, MessageHook hook) { hooks_[window] = std::move(hook); }
    void forgetHook(int window) { hooks_.erase(window); }
    // A turn of `angleDelta` (120 a notch, positive away from the user) over the target; false when
    // neither the scroller nor a hook takes it.
    bool route(const QWidget* target, int angleDelta);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const TopWindows& windows_;
    Scroller& scroller_;
    std::map<int, MessageHook> hooks_;
};
