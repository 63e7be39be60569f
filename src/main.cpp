#include "app/shell.h"
#include "platform/windowing.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chargaze"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/chargaze/icon.png")));
    ViewerState state;
    {
        Platform platform;
        platform.setIcon(QApplication::windowIcon());
        startUp(state, platform);
        runEventLoop(state, platform);
        shutDown(state, platform);
    }
    return 0;
}
