// Writes the picture of the inspector's status bar showing a text, drawn by the viewer's own status bar on
// the display the test runs on, so a screenshot of the inspector can be checked for the byte range it names.
//
//   status_picture TEXT OUT.png
#include "inspector/inspector.h"
#include "platform/object_ids.h"
#include "platform/windowing.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: status_picture TEXT OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    Platform platform;
    // The inspector's window as the viewer builds it: 128 wide, the status bar under a 128-pixel picture.
    platform.openWindow(inspectorWindow, 0, 0, 128, 128, QString(), false);
    platform.createStatusBar(inspectorWindow, inspectorStatus, inspectorStatusLines);
    const int height = platform.statusBarHeight(inspectorStatus);
    platform.resizeWindow(inspectorWindow, 128, 128 + height);
    platform.setStatusText(inspectorStatus, QString::fromLocal8Bit(argv[1]));
    QWidget* window = platform.widget(inspectorWindow);
    if (!window) return 1;
    const QImage bar = window->grab(QRect(0, 128, 128, height)).toImage();
    return bar.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
