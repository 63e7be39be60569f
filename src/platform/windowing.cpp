/*
 * Turns window numbers into widgets for the other pieces and ties per-number state to open
 * windows.
 */
#include "platform/windowing.h"

#include <QMainWindow>

Platform::Platform() : dialogs_(std::make_unique<QtDialogs>()) {}

QWidget* Platform::widget(int id) const { return windows_.window(id); }

void Platform::closeWindow(int id) {
    if (!windows_.exists(id)) return;
    events_.forgetCloseRequests(id);
    // A later window reusing the number would otherwise inherit this hook.
    wheel_.forgetHook(id);
    windows_.close(id);
}

void Platform::createImageView(int gadget, int window, int x, int y, int imageId) {
    // Checked first, because newClientArea would replace the client area already holding the view.
    if (views_.exists(gadget)) return;
    QWidget* parent = gadget == sheetView ? scroller_.inner() : windows_.newClientArea(window);
    views_.create(gadget, parent, x, y, imageId);
}

void Platform::bindKey(int window, int commandId, const QKeySequence& key) {
    keys_.bind(windows_.window(window), commandId, key);
}

void Platform::setMessageHook(int window, MessageHook hook) {
    // No hook is stored ahead of its window.
    if (windows_.exists(window)) wheel_.setHook(window, std::move(hook));
}
