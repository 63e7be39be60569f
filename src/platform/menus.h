#pragma once
// The main window's menu bar, built title by title; its items are addressed by command id and report
// a choice as a menu event. Choosing an item never ticks it: only the viewer sets the ticks.
#include "platform/event_queue.h"

#include <QPointer>
#include <QString>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The object name of a command's menu item ("menu 12"), by which tools outside the viewer find it.
QString menuItemName(int commandId);

class Menus {
  public:
    explicit Menus(EventQueue& events) : events_(events) {}

    // Starts a fresh bar in the window; what was built before is forgotten.
    void create(QMainWindow* window);
    void addTitle(const QString& text);
    void addItem(int commandId, const QString& text);
    void addSeparator();
    void openSubmenu(const QString& text);
    void closeSubmenu();

    void setEnabled(int commandId, bool enabled);
    void setTicked(int commandId, bool ticked);
    void setText(int commandId, const QString& text);
    // The bar's height as the style lays it out; without a bar, that of a bar with one title.
    int barHeight() const;

  private:
    QMenu* currentMenu() const;
    QAction* action(int commandId) const;

    EventQueue& events_;
    QPointer<QMenuBar> bar_;
    QPointer<QMenu> title_;
    QPointer<QMenu> submenu_;
    std::map<int, QPointer<QAction>> actions_;
    std::map<int, bool> ticks_;
};
