#pragma once
// A widget that paints an image 1:1 from its top-left corner, pixel for pixel at any device pixel ratio,
// and reports left presses with their position; other buttons and double clicks mean nothing here.
#include <QWidget>
#include <functional>

class ImageView : public QWidget {
  public:
    using ClickHandler = std::function<void(QPoint)>;

    explicit ImageView(QWidget* parent = nullptr);
    using Source = std::function<const QImage*()>;
    // Shows the image the source names, which stays owned by the image store, and takes its size. The
    // source is asked again at every paint, so a freed image is never painted.
    void setSource(Source source);
    const QImage* image() const { return source_ ? source_() : nullptr; }
    void setClickHandler(ClickHandler handler) { onClick_ = std::move(handler); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    Source source_;
    ClickHandler onClick_;
};
