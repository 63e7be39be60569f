#include "platform/image_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    // The image covers every pixel it has; what lies beyond it shows the parent's background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageView::setSource(Source source) {
    source_ = std::move(source);
    const QImage* shown = image();
    const QSize size = shown ? shown->size() : QSize(0, 0);
    if (this->size() != size) resize(size);
    update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    const QImage* shown = image();
    if (!shown || shown->isNull()) return;
    const QRect exposed = event->rect() & shown->rect();
    if (exposed.isEmpty()) return;
    QPainter painter(this);
    // Nearest-neighbour whenever the screen scales: each image pixel stays a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(exposed, *shown, exposed);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onClick_) onClick_(at);
    event->accept();
}
