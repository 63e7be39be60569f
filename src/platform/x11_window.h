#pragma once
// What the viewer asks of an X11 window manager directly, where Qt has no call for it: the frame it will
// put around a window that is not shown yet, and a title it shows as empty when it is empty.
#include <QMargins>
#include <optional>

class QWidget;

// The frame's left, top, right and bottom widths, in logical pixels, as the window manager estimates them
// for this window before it is shown, so a frame can be placed exactly without first appearing somewhere
// else. No frame
// when no window manager runs; nothing off X11 or when one runs but does not answer.
std::optional<QMargins> askFrameExtents(QWidget* window);

// Qt names a window with an empty title after the application; this leaves the name the window manager
// shows empty. Does nothing off X11.
void showEmptyTitle(QWidget* window);
