#include "platform/windowing.h"

#include "platform/image_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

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

} // namespace

// A top-level window whose close box only reports the request; the viewer decides what closes. The main
// window also takes a dropped file and reports it.
class PlatformWindow : public QMainWindow {
  public:
    PlatformWindow(Platform& platform, int id) : platform_(platform), id_(id) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        platform_.windowCloseRequested(id_);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (droppedFile(event->mimeData()).isEmpty()) event->ignore();
        else event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (droppedFile(event->mimeData()).isEmpty()) event->ignore();
        else event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        const QString path = droppedFile(event->mimeData());
        if (path.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        platform_.postEvent(DropEvent{path});
    }

  private:
    Platform& platform_;
    int id_;
};

Platform::Platform() : dialogs_(std::make_unique<QtDialogs>()) { qApp->installEventFilter(this); }

Platform::~Platform() {
    if (qApp) qApp->removeEventFilter(this);
    for (auto& [id, window] : windows_) delete window;
}

void Platform::setDialogs(std::unique_ptr<Dialogs> dialogs) {
    if (dialogs) dialogs_ = std::move(dialogs);
}

void Platform::openWindow(int id, int x, int y, int innerWidth, int innerHeight, const QString& title,
                          bool centred) {
    if (windowExists(id)) return;
    auto* window = new PlatformWindow(*this, id);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    windows_[id] = window;
    window->setAcceptDrops(id == mainWindow);
    setWindowTitle(id, title);
    if (!icon_.isNull()) window->setWindowIcon(icon_);
    window->setFixedSize(innerWidth, innerHeight);
    if (centred) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, innerWidth, innerHeight);
        x = area.x() + (area.width() - innerWidth) / 2;
        y = area.y() + (area.height() - innerHeight) / 2;
    }
    window->move(x, y);
}

bool Platform::windowExists(int id) const { return windows_.count(id) != 0; }

QWidget* Platform::widget(int id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

void Platform::showWindow(int id) {
    QWidget* window = widget(id);
    if (!window) return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void Platform::setWindowTitle(int id, const QString& title) {
    QWidget* window = widget(id);
    if (!window) return;
    // Qt reads "[*]" in a title as the modified marker; doubled, it is shown as it stands.
    QString literal = title;
    literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window->setWindowTitle(literal);
    titles_[id] = title;
}

QString Platform::windowTitle(int id) const {
    const auto it = titles_.find(id);
    return it == titles_.end() ? QString() : it->second;
}

void Platform::closeWindow(int id) {
    QWidget* window = widget(id);
    if (!window) return;
    for (auto it = views_.begin(); it != views_.end();)
        it = it->second->window() == window ? views_.erase(it) : std::next(it);
    for (auto it = statusBars_.begin(); it != statusBars_.end();) {
        if (it->second->window() == window) {
            statusFields_.erase(it->first);
            it = statusBars_.erase(it);
        } else {
            ++it;
        }
    }
    if (scroller_ && scroller_->window() == window) {
        scroller_ = nullptr;
        inner_ = nullptr;
    }
    if (menuBar_ && menuBar_->window() == window) {
        menuBar_ = nullptr;
        actions_.clear();
        ticks_.clear();
    }
    windows_.erase(id);
    titles_.erase(id);
    // Its pending close requests go with it.
    std::erase_if(events_, [id](const Event& e) {
        const auto* close = std::get_if<CloseEvent>(&e);
        return close && close->window == id;
    });
    window->hide();
    delete window;
}

QRect Platform::frameGeometry(int id) const {
    const QWidget* window = widget(id);
    return window ? window->frameGeometry() : QRect();
}

QSize Platform::innerSize(int id) const {
    const QWidget* window = widget(id);
    return window ? window->size() : QSize();
}

void Platform::resizeWindow(int id, int innerWidth, int innerHeight) {
    QWidget* window = widget(id);
    if (!window) return;
    const QPoint corner = window->frameGeometry().topLeft();
    window->setFixedSize(innerWidth, innerHeight);
    if (window->isVisible() && window->frameGeometry().topLeft() != corner) window->move(corner);
    if (QLayout* layout = window->layout()) layout->activate();
}

void Platform::createMenuBar(int window) {
    auto* main = static_cast<QMainWindow*>(widget(window));
    if (!main) return;
    menuBar_ = main->menuBar();
    // A native (global) menu bar would take the menu out of the window and change its height.
    menuBar_->setNativeMenuBar(false);
}

void Platform::addMenuTitle(const QString& text) {
    if (!menuBar_) return;
    currentSubmenu_ = nullptr;
    currentTitle_ = menuBar_->addMenu(text);
}

void Platform::addMenuItem(int commandId, const QString& text) {
    QMenu* menu = currentSubmenu_ ? currentSubmenu_ : currentTitle_;
    if (!menu || actions_.count(commandId)) return;
    QAction* action = menu->addAction(text);
    actions_[commandId] = action;
    ticks_[commandId] = false;
    connect(action, &QAction::triggered, this, [this, commandId, action] {
        // Choosing an item never ticks it by itself: the handler sets the tick from the state.
        if (action->isCheckable()) action->setChecked(ticks_[commandId]);
        postEvent(MenuEvent{commandId});
    });
}

void Platform::addMenuSeparator() {
    QMenu* menu = currentSubmenu_ ? currentSubmenu_ : currentTitle_;
    if (menu) menu->addSeparator();
}

void Platform::openSubmenu(const QString& text) {
    if (currentTitle_) currentSubmenu_ = currentTitle_->addMenu(text);
}

void Platform::closeSubmenu() { currentSubmenu_ = nullptr; }

QAction* Platform::menuAction(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void Platform::setMenuEnabled(int commandId, bool enabled) {
    if (QAction* action = menuAction(commandId)) action->setEnabled(enabled);
}

bool Platform::menuEnabled(int commandId) const {
    const QAction* action = menuAction(commandId);
    return action && action->isEnabled();
}

void Platform::setMenuTicked(int commandId, bool ticked) {
    QAction* action = menuAction(commandId);
    if (!action) return;
    ticks_[commandId] = ticked;
    action->setCheckable(true);
    action->setChecked(ticked);
}

bool Platform::menuTicked(int commandId) const {
    const QAction* action = menuAction(commandId);
    return action && action->isCheckable() && action->isChecked();
}

void Platform::setMenuText(int commandId, const QString& text) {
    if (QAction* action = menuAction(commandId)) action->setText(text);
}

QString Platform::menuText(int commandId) const {
    const QAction* action = menuAction(commandId);
    return action ? action->text() : QString();
}

QMenuBar* Platform::menuBar() const { return menuBar_; }

int Platform::menuBarHeight() const {
    if (menuBar_) return menuBar_->sizeHint().height();
    QMenuBar probe;
    probe.addMenu(QStringLiteral("File"));
    return probe.sizeHint().height();
}

void Platform::createScroller(int window, int width, int height, int innerWidth, int innerHeight, int step) {
    auto* main = static_cast<QMainWindow*>(widget(window));
    if (!main || scroller_) return;
    scroller_ = new QScrollArea;
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(false);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    inner_ = new QWidget;
    inner_->resize(innerWidth, innerHeight);
    scroller_->setWidget(inner_);
    main->setCentralWidget(scroller_);
    scroller_->resize(width, height);
    scroller_->verticalScrollBar()->setSingleStep(step);
}

void Platform::resizeScroller(int width, int height) {
    if (!scroller_) return;
    if (QWidget* window = scroller_->window(); window && window->layout()) window->layout()->activate();
    if (scroller_->size() != QSize(width, height)) scroller_->resize(width, height);
    settleScroller();
}

QSize Platform::scrollerSize() const { return scroller_ ? scroller_->size() : QSize(); }
int Platform::innerWidth() const { return inner_ ? inner_->width() : 0; }
int Platform::innerHeight() const { return inner_ ? inner_->height() : 0; }

void Platform::setInnerWidth(int width) {
    if (!inner_) return;
    inner_->resize(width, inner_->height());
    settleScroller();
}

void Platform::setInnerHeight(int height) {
    if (!inner_) return;
    inner_->resize(inner_->width(), height);
    settleScroller();
}

void Platform::settleScroller() {
    // The scroll area shows and hides its bars through a queued call and a layout request; taking them
    // now keeps the visible height and the range of positions right for whatever the caller does next.
    if (!scroller_) return;
    QCoreApplication::sendPostedEvents(scroller_, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(scroller_, QEvent::LayoutRequest);
}

int Platform::verticalPosition() const { return scroller_ ? scroller_->verticalScrollBar()->value() : 0; }

int Platform::horizontalPosition() const { return scroller_ ? scroller_->horizontalScrollBar()->value() : 0; }

int Platform::maxVerticalPosition() const {
    return scroller_ ? scroller_->verticalScrollBar()->maximum() : 0;
}

void Platform::setVerticalPosition(int position) {
    if (scroller_) scroller_->verticalScrollBar()->setValue(position);
}

int Platform::scrollStep() const { return scroller_ ? scroller_->verticalScrollBar()->singleStep() : 0; }

void Platform::setScrollStep(int step) {
    if (scroller_) scroller_->verticalScrollBar()->setSingleStep(step);
}

void Platform::createImageView(int gadget, int window, int x, int y, int imageId) {
    if (views_.count(gadget)) return;
    QWidget* parent = nullptr;
    if (gadget == sheetView) {
        parent = inner_;
    } else if (auto* main = static_cast<QMainWindow*>(widget(window))) {
        auto* holder = new QWidget;
        main->setCentralWidget(holder);
        parent = holder;
    }
    if (!parent) return;
    auto* view = new ImageView(parent);
    view->move(x, y);
    view->setSource([this, imageId] { return images.handle(imageId); });
    view->setClickHandler([this, gadget](GadgetAction action, QPoint at) {
        postEvent(GadgetEvent{gadget, action, at.x(), at.y()});
    });
    view->show();
    views_[gadget] = view;
}

void Platform::setViewImage(int gadget, int imageId) {
    if (ImageView* view = imageView(gadget))
        view->setSource([this, imageId] { return images.handle(imageId); });
}

ImageView* Platform::imageView(int gadget) const {
    const auto it = views_.find(gadget);
    return it == views_.end() ? nullptr : it->second;
}

void Platform::createStatusBar(int window, int id) {
    auto* main = static_cast<QMainWindow*>(widget(window));
    if (!main || statusBars_.count(id)) return;
    QStatusBar* bar = main->statusBar();
    // A size grip would take room from the text, and the window has a fixed size anyway.
    bar->setSizeGripEnabled(false);
    auto* field = new QLabel;
    field->setAlignment(Qt::AlignCenter);
    field->setTextFormat(Qt::PlainText);
    bar->addWidget(field, 1);
    statusBars_[id] = bar;
    statusFields_[id] = field;
}

int Platform::statusBarHeight(int id) const {
    const auto it = statusBars_.find(id);
    return it == statusBars_.end() ? 0 : it->second->sizeHint().height();
}

void Platform::setStatusText(int id, const QString& text) {
    const auto it = statusFields_.find(id);
    if (it != statusFields_.end()) it->second->setText(text);
}

QString Platform::statusText(int id) const {
    const auto it = statusFields_.find(id);
    return it == statusFields_.end() ? QString() : it->second->text();
}

Event Platform::waitEvent() {
    while (events_.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Event event = events_.front();
    events_.pop_front();
    return event;
}

std::optional<Event> Platform::takeEvent() {
    if (events_.empty()) return std::nullopt;
    return waitEvent();
}

void Platform::setMessageHook(int window, MessageHook hook) {
    if (windowExists(window)) hooks_[window] = std::move(hook);
}

QPoint Platform::mousePosition(int window) const {
    const QWidget* w = widget(window);
    if (!w) return {-1, -1};
    const QWidget* client = w;
    if (window == mainWindow && scroller_) client = scroller_;
    const QPoint at = client->mapFromGlobal(QCursor::pos());
    return client->rect().contains(at) ? at : QPoint(-1, -1);
}

bool Platform::inScroller(QWidget* widget) const {
    return scroller_ && widget && (widget == scroller_ || scroller_->isAncestorOf(widget));
}

bool Platform::handleWheel(QWidget* target, int angleDelta, Qt::KeyboardModifiers) {
    if (inScroller(target)) {
        // The scroller's own rule: one step a notch, a result below 0 becomes 0. The pieces a touchpad
        // delivers add up until they make a whole notch; turning the other way starts afresh.
        if ((angleDelta > 0) != (scrollerWheelRemainder_ > 0)) scrollerWheelRemainder_ = 0;
        scrollerWheelRemainder_ += angleDelta;
        const int notches = scrollerWheelRemainder_ / 120;
        scrollerWheelRemainder_ -= notches * 120;
        if (notches != 0) {
            const qint64 next = qint64(verticalPosition()) - qint64(notches) * scrollStep();
            setVerticalPosition(int(std::clamp<qint64>(next, 0, std::numeric_limits<int>::max())));
        }
        return true;
    }
    const auto hook = hooks_.find(mainWindow);
    if (hook != hooks_.end()) {
        const auto delta = std::uint16_t(std::int16_t(std::clamp(angleDelta, -32768, 32767)));
        hook->second(mainWindow, WM_MOUSEWHEEL, quint64(delta) << 16, 0);
    }
    return true;
}

bool Platform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    const QWidget* main = widget(mainWindow);
    if (!main || target->window() != main) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    int delta = wheel->angleDelta().y();
    // Qt turns a vertical wheel into a horizontal one while Alt is held; the modifier changes nothing here.
    if (delta == 0 && (wheel->modifiers() & Qt::AltModifier)) delta = wheel->angleDelta().x();
    return handleWheel(target, delta, wheel->modifiers());
}
