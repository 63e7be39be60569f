#include "platform/keys.h"

#include <QAction>
#include <QWidget>

QString keyActionName(int commandId) { return QStringLiteral("key %1").arg(commandId); }

void Keys::bind(QWidget* window, int commandId, const QKeySequence& key) {
    if (!window) return;
    if (QAction* old = action(commandId)) delete old;
    auto* item = new QAction(window);
    item->setObjectName(keyActionName(commandId));
    item->setShortcut(key);
    // An action of the main window outside any menu: the application-wide context lets the inspector's
    // window answer it too, while a modal dialog still keeps it from both.
    item->setShortcutContext(Qt::ApplicationShortcut);
    window->addAction(item);
    actions_[commandId] = item;
    QObject::connect(item, &QAction::triggered, item,
                     [this, commandId] { events_.post(KeyEvent{commandId}); });
}

QAction* Keys::action(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second.data();
}
