// The viewer's own start-up, then the largest ROM opened at 2:1 with the grid on and "Copy all" done, all
// through the real handlers, and both formats taken from the clipboard as a paster or a clipboard manager
// takes them; exits when the window has shown that state. Run under GNU time for the peak
// resident memory.
//
//   peak_driver ROM_FILE
#include "app/command_handlers.h"
#include "app/shell.h"
#include "inspector/clipboard_export.h"
#include "platform/windowing.h"
#include "rom/rom_loader.h"
#include "sheet/zoom_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROM_FILE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    ViewerState state;
    int status = 0;
    {
        Platform platform;
        startUp(state, platform);
        QTimer::singleShot(0, &app, [&] {
            openPath(state, platform, path);
            if (state.romSize == 0) status = 1;
            zoom2Command(state, platform);
            if (!state.gridOn) gridToggleCommand(state, platform);
            copyAll(state, platform);
            const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
            if (!copied || copied->data(QStringLiteral("image/bmp")).isEmpty() ||
                copied->data(QStringLiteral("image/png")).isEmpty())
                status = 1;
            // exit(), not quit(): quit() asks the windows to close, and the viewer answers a close with an
            // event.
            QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        });
        app.exec();
        shutDown(state, platform);
    }
    return status;
}
