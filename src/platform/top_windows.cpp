#include "platform/top_windows.h"

#include "platform/object_ids.h"
#include "platform/x11_window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

namespace {

// The first local file among dropped URLs; empty when there is none, so the drop is refused.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isDir()) return path;
    }
    return {};
}

// The viewer decides what closes, so the close box only reports the request.
class TopWindow : public QMainWindow {
  public:
    TopWindow(EventQueue& events, int id) : events_(events), id_(id) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        events_.post(CloseEvent{id_});
    }
    void dragEnterEvent(QDragEnterEvent* event) override { acceptFileDrag(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptFileDrag(event); }
    void dropEvent(QDropEvent* event) override {
        const QString path = droppedFile(event->mimeData());
        if (path.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        events_.post(DropEvent{path});
    }

  private:
    static void acceptFileDrag(QDropEvent* event) {
        if (droppedFile(event->mimeData()).isEmpty()) event->ignore();
        else event->acceptProposedAction();
    }

    EventQueue& events_;
    int id_;
};

} // namespace

TopWindows::TopWindows(EventQueue& events) : events_(events) {}

TopWindows::~TopWindows() = default;

void TopWindows::open(int id, int x, int y, int innerWidth, int innerHeight, const QString& title,
                      bool centred) {
    if (exists(id)) return;
    auto window = std::make_unique<TopWindow>(events_, id);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setAcceptDrops(id == mainWindow);
    // Set before the native window is made, which is when Qt reads it: only then does it ask the window
    // manager to map the window without the focus (showWithoutFocus).
    window->setAttribute(Qt::WA_ShowWithoutActivating, id != mainWindow);
    if (!icon_.isNull()) window->setWindowIcon(icon_);
    window->setFixedSize(innerWidth, innerHeight);
    windows_[id].window = std::move(window);
    setTitle(id, title);
    if (centred) {
        // The whole frame is centred, title bar and border included.
        const QSize outer = QSize(innerWidth, innerHeight).grownBy(frameMargins(id));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), outer);
        x = area.x() + (area.width() - outer.width()) / 2;
        y = area.y() + (area.height() - outer.height()) / 2;
    }
    moveFrame(id, x, y);
}

QMainWindow* TopWindows::window(int id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.window.get();
}

std::optional<int> TopWindows::idOf(const QWidget* widget) const {
    if (!widget) return std::nullopt;
    const QWidget* top = widget->window();
    for (const auto& [id, entry] : windows_)
        if (entry.window.get() == top) return id;
    return std::nullopt;
}

void TopWindows::show(int id) {
    QWidget* shown = window(id);
    if (!shown) return;
    shown->showNormal();
    shown->raise();
    shown->activateWindow();
}

void TopWindows::showWithoutFocus(int id) {
    QWidget* shown = window(id);
    if (!shown) return;
    shown->showNormal();
    shown->raise();
}

void TopWindows::setTitle(int id, const QString& title) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    // Qt reads "[*]" in a title as the modified marker; doubled, it is shown as it stands.
    QString literal = title;
    literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    it->second.window->setWindowTitle(literal);
    if (title.isEmpty()) showEmptyTitle(it->second.window.get());
    it->second.title = title;
}

QString TopWindows::title(int id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? QString() : it->second.title;
}

void TopWindows::close(int id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second.window->hide();
    windows_.erase(it);
}

QRect TopWindows::frameGeometry(int id) const {
    const QWidget* shown = window(id);
    return shown ? shown->frameGeometry() : QRect();
}

QSize TopWindows::innerSize(int id) const {
    const QWidget* shown = window(id);
    return shown ? shown->size() : QSize();
}

void TopWindows::resize(int id, int innerWidth, int innerHeight) {
    QWidget* resized = window(id);
    if (!resized) return;
    const QPoint corner = resized->frameGeometry().topLeft();
    resized->setFixedSize(innerWidth, innerHeight);
    if (resized->isVisible() && resized->frameGeometry().topLeft() != corner) resized->move(corner);
    if (QLayout* layout = resized->layout()) layout->activate();
}

QWidget* TopWindows::newClientArea(int id) {
    QMainWindow* holder = window(id);
    if (!holder) return nullptr;
    auto* area = new QWidget(holder);
    holder->setCentralWidget(area);
    return area;
}
