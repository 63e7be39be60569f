// The yardstick for start-up and memory: a bare QMainWindow with a menu bar, started like the viewer.
//
//   bare_window [--quit-when-shown]
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const char* title : {"File", "Edit", "Options", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    window.resize(530, 147);
    window.show();
    if (argc > 1 && std::strcmp(argv[1], "--quit-when-shown") == 0)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
