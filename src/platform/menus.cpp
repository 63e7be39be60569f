/*
 * Builds the menu bar in the order of the calls: a title opens a menu, and items and separators go
 * into the open submenu or else into that title's menu. Choosing an item posts its command id.
 * Later changes find the item by the same id and do nothing when it is unknown or already
 * destroyed.
 */
#include "platform/menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QString menuItemName(int commandId) { return QStringLiteral("menu %1").arg(commandId); }

void Menus::create(QMainWindow* window) {
    if (!window) return;
    bar_ = window->menuBar();
    title_ = submenu_ = nullptr;
    // The ids must be forgotten too, because addItem skips an id that still has a live action.
    actions_.clear();
    ticks_.clear();
    // A native (global) menu bar would take the menu out of the window and change its height.
    bar_->setNativeMenuBar(false);
}

void Menus::addTitle(const QString& text) {
    if (!bar_) return;
    submenu_ = nullptr;
    title_ = bar_->addMenu(text);
}

QMenu* Menus::currentMenu() const { return submenu_ ? submenu_ : title_; }

void Menus::addItem(int commandId, const QString& text) {
    QMenu* menu = currentMenu();
    if (!menu || action(commandId)) return;
    QAction* item = menu->addAction(text);
    item->setObjectName(menuItemName(commandId));
    actions_[commandId] = item;
    ticks_[commandId] = false;
    QObject::connect(item, &QAction::triggered, item, [this, commandId, item] {
        // Qt flips a checkable item when it is chosen; the handler sets the tick from the state.
        if (item->isCheckable()) item->setChecked(ticks_[commandId]);
        events_.post(MenuEvent{commandId});
    });
}

void Menus::addSeparator() {
    if (QMenu* menu = currentMenu()) menu->addSeparator();
}

void Menus::openSubmenu(const QString& text) {
    // Added to the title's menu, not to currentMenu(), so a second call while a submenu is open
    // makes a sibling, not a deeper level.
    if (title_) submenu_ = title_->addMenu(text);
}

void Menus::closeSubmenu() { submenu_ = nullptr; }

QAction* Menus::action(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second.data();
}

void Menus::setEnabled(int commandId, bool enabled) {
    if (QAction* item = action(commandId)) item->setEnabled(enabled);
}

void Menus::setTicked(int commandId, bool ticked) {
    QAction* item = action(commandId);
    if (!item) return;
    ticks_[commandId] = ticked;
    // An item becomes checkable with its first call here, even when the tick is false; until then
    // choosing it has no tick to restore.
    item->setCheckable(true);
    item->setChecked(ticked);
}

void Menus::setText(int commandId, const QString& text) {
    if (QAction* item = action(commandId)) item->setText(text);
}

int Menus::barHeight() const {
    if (bar_) return bar_->sizeHint().height();
    QMenuBar probe;
    probe.addMenu(QStringLiteral("File"));
    return probe.sizeHint().height();
}
