#include "platform/wheel_routing.h"

#include "platform/scroller.h"
#include "platform/top_windows.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace {

// The hook's message: the delta as a signed 16-bit number in the upper half of the first parameter.
void sendWheelMessage(const MessageHook& hook, int window, int angleDelta) {
    const auto delta = std::uint16_t(std::int16_t(std::clamp(angleDelta, -32768, 32767)));
    hook(window, WM_MOUSEWHEEL, quint64(delta) << 16, 0);
}

} // namespace

WheelRouting::WheelRouting(const TopWindows& windows, Scroller& scroller)
    : windows_(windows), scroller_(scroller) {
    qApp->installEventFilter(this);
}

WheelRouting::~WheelRouting() {
    if (qApp) qApp->removeEventFilter(this);
}

bool WheelRouting::route(const QWidget* target, int angleDelta) {
    if (scroller_.contains(target)) {
        scroller_.wheel(angleDelta);
        return true;
    }
    const std::optional<int> window = windows_.idOf(target);
    const auto hook = window ? hooks_.find(*window) : hooks_.end();
    if (hook == hooks_.end() || !hook->second) return false;
    sendWheelMessage(hook->second, *window, angleDelta);
    return true;
}

bool WheelRouting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    int delta = wheel->angleDelta().y();
    // Qt turns a vertical wheel into a horizontal one while Alt is held; the modifier changes nothing here.
    if (delta == 0 && (wheel->modifiers() & Qt::AltModifier)) delta = wheel->angleDelta().x();
    return route(static_cast<QWidget*>(watched), delta);
}
