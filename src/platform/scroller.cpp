#include "platform/scroller.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <limits>

void Scroller::create(QMainWindow* window, int width, int height, int innerWidth, int innerHeight, int step) {
    if (!window || area_) return;
    // Made without a parent and handed to the window at once: as a child from the start it would lay its
    // bars out for a child's small default size before it gets its own.
    area_ = new QScrollArea;
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    inner_ = new QWidget;
    inner_->resize(innerWidth, innerHeight);
    area_->setWidget(inner_);
    window->setCentralWidget(area_);
    area_->resize(width, height);
    area_->verticalScrollBar()->setSingleStep(step);
    wheelRemainder_ = 0;
    addEndKeys();
}

void Scroller::addEndKeys() {
    QScrollBar* bar = area_->verticalScrollBar();
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::Key_Home, 0},
        {Qt::CTRL | Qt::Key_Home, 0},
        // The bar clamps this to the last position, where the wheel's last turn down lands too.
        {Qt::Key_End, std::numeric_limits<int>::max()},
        {Qt::CTRL | Qt::Key_End, std::numeric_limits<int>::max()},
    };
    for (const auto& entry : keys) {
        const int position =
            entry.second; // a plain copy: clang before 16 cannot capture a structured binding
        const auto key = entry.first;
        // Owned by the scroll area; a window shortcut fires whichever of the window's widgets has the focus.
        auto* shortcut = new QShortcut(QKeySequence(key), area_);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, bar, [bar, position] { bar->setValue(position); });
    }
}

bool Scroller::contains(const QWidget* widget) const {
    return area_ && widget && (widget == area_ || area_->isAncestorOf(widget));
}

void Scroller::resize(int width, int height) {
    if (!area_) return;
    if (QWidget* window = area_->window(); window && window->layout()) window->layout()->activate();
    if (area_->size() != QSize(width, height)) area_->resize(width, height);
    settle();
}

QWidget* Scroller::inner() const { return inner_; }
int Scroller::innerHeight() const { return inner_ ? inner_->height() : 0; }

void Scroller::setInnerWidth(int width) {
    if (!inner_) return;
    inner_->resize(width, inner_->height());
    settle();
}

void Scroller::setInnerHeight(int height) {
    if (!inner_) return;
    inner_->resize(inner_->width(), height);
    settle();
}

void Scroller::settle() {
    // The scroll area shows and hides its bars through a queued call and a layout request; taking them
    // now keeps the visible height and the range of positions right for whatever the caller does next.
    if (!area_) return;
    QCoreApplication::sendPostedEvents(area_, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(area_, QEvent::LayoutRequest);
}

int Scroller::position() const { return area_ ? area_->verticalScrollBar()->value() : 0; }

void Scroller::setPosition(int position) {
    if (area_) area_->verticalScrollBar()->setValue(position);
}

int Scroller::step() const { return area_ ? area_->verticalScrollBar()->singleStep() : 0; }

void Scroller::setStep(int step) {
    if (area_) area_->verticalScrollBar()->setSingleStep(step);
}

void Scroller::wheel(int angleDelta) {
    if ((angleDelta > 0) != (wheelRemainder_ > 0)) wheelRemainder_ = 0;
    wheelRemainder_ += angleDelta;
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches == 0) return;
    const qint64 next = qint64(position()) - qint64(notches) * step();
    setPosition(int(std::clamp<qint64>(next, 0, std::numeric_limits<int>::max())));
}
