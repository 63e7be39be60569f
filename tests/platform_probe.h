#pragma once
// What the tests read back from the platform and feed into it: the widgets the platform made, found through
// Qt's own lookups (menu items and key bindings by object name) and read as a user would see them; and the
// event queue and the dialogs, through the platform's one friend.
#include "platform/image_view.h"
#include "platform/windowing.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <memory>
#include <optional>

struct PlatformProbe {
    static EventQueue& events(Platform& p) { return p.events_; }
    static void setDialogs(Platform& p, std::unique_ptr<Dialogs> dialogs) {
        if (dialogs) p.dialogs_ = std::move(dialogs);
    }
};

namespace probe {

// The title as the window shows it: Qt's "[*]" marker is doubled to be shown as it stands.
inline QString windowTitle(const Platform& p, int window) {
    const QWidget* shown = p.widget(window);
    return shown ? shown->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")) : QString();
}

inline QMenuBar* menuBar(const Platform& p) {
    const QWidget* main = p.widget(mainWindow);
    return main ? main->findChild<QMenuBar*>() : nullptr;
}
inline QAction* menuAction(const Platform& p, int commandId) {
    const QMenuBar* bar = menuBar(p);
    return bar ? bar->findChild<QAction*>(menuItemName(commandId)) : nullptr;
}
inline bool menuEnabled(const Platform& p, int commandId) {
    const QAction* item = menuAction(p, commandId);
    return item && item->isEnabled();
}
inline bool menuTicked(const Platform& p, int commandId) {
    const QAction* item = menuAction(p, commandId);
    return item && item->isCheckable() && item->isChecked();
}
inline QString menuText(const Platform& p, int commandId) {
    const QAction* item = menuAction(p, commandId);
    return item ? item->text() : QString();
}
inline QAction* keyAction(const Platform& p, int commandId) {
    const QWidget* main = p.widget(mainWindow);
    return main ? main->findChild<QAction*>(keyActionName(commandId), Qt::FindDirectChildrenOnly) : nullptr;
}

// The sheet scroller: the main window's central widget.
inline QScrollArea* scroller(const Platform& p) {
    QMainWindow* main = p.widget(mainWindow) ? qobject_cast<QMainWindow*>(p.widget(mainWindow)) : nullptr;
    return main ? qobject_cast<QScrollArea*>(main->centralWidget()) : nullptr;
}
inline QSize scrollerSize(const Platform& p) {
    const QScrollArea* area = scroller(p);
    return area ? area->size() : QSize();
}
inline int innerWidth(const Platform& p) {
    const QScrollArea* area = scroller(p);
    return area && area->widget() ? area->widget()->width() : 0;
}
inline int maxVerticalPosition(const Platform& p) {
    const QScrollArea* area = scroller(p);
    return area ? area->verticalScrollBar()->maximum() : 0;
}

// The sheet view in the scroller's inner area, the glyph view in the inspector's client area.
inline ImageView* imageView(const Platform& p, int gadget) {
    const QWidget* parent = nullptr;
    if (gadget == sheetView && scroller(p)) parent = scroller(p)->widget();
    const auto* inspector = qobject_cast<const QMainWindow*>(p.widget(inspectorWindow));
    if (gadget == glyphView && inspector) parent = inspector->centralWidget();
    if (!parent) return nullptr;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* view = dynamic_cast<ImageView*>(child)) return view;
    return nullptr;
}

// The one field of the inspector's status bar.
inline const QLabel* statusField(const Platform& p, int id) {
    const auto* window = qobject_cast<const QMainWindow*>(p.widget(inspectorWindow));
    if (id != inspectorStatus || !window) return nullptr;
    const QStatusBar* bar = window->findChild<QStatusBar*>();
    return bar ? bar->findChild<QLabel*>() : nullptr;
}
inline QString statusText(const Platform& p, int id) {
    const QLabel* field = statusField(p, id);
    return field ? field->text() : QString();
}
inline int statusTextPixelSize(const Platform& p, int id) {
    const QLabel* field = statusField(p, id);
    return field ? QFontInfo(field->font()).pixelSize() : 0;
}

// An image's size as its view is given it: 0 for an empty number.
inline int imageWidth(const ImageStore& store, int id) {
    const QImage* pixels = store.handle(id);
    return pixels ? pixels->width() : 0;
}
inline int imageHeight(const ImageStore& store, int id) {
    const QImage* pixels = store.handle(id);
    return pixels ? pixels->height() : 0;
}

template <class Kind> void postEvent(Platform& p, Kind event) {
    PlatformProbe::events(p).post(std::move(event));
}
// The oldest queued event, without waiting.
inline std::optional<Event> takeEvent(EventQueue& events) {
    return events.takeIf([](const Event&) { return true; });
}
inline bool hasEvent(EventQueue& events) {
    bool any = false;
    events.takeIf([&any](const Event&) {
        any = true;
        return false; // only looked at
    });
    return any;
}
inline std::optional<Event> takeEvent(Platform& p) { return takeEvent(PlatformProbe::events(p)); }
inline bool hasEvent(Platform& p) { return hasEvent(PlatformProbe::events(p)); }
inline void discardEvents(Platform& p) {
    while (takeEvent(p)) {
    }
}

// A wheel turn of `angleDelta` (120 a notch) sent to the target as Qt delivers one; whether something took
// it.
inline bool handleWheel(QWidget* target, int angleDelta, Qt::KeyboardModifiers modifiers) {
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent turn(at, target->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, modifiers,
                     Qt::NoScrollPhase, false);
    return QApplication::sendEvent(target, &turn);
}

inline void setDialogs(Platform& p, std::unique_ptr<Dialogs> dialogs) {
    PlatformProbe::setDialogs(p, std::move(dialogs));
}

} // namespace probe
