#pragma once
// The sheet scroller: a frameless scroll area whose inner widget's size is the area to scroll. Its
// vertical position always stays in 0 .. max(0, inner height - visible height). Besides its own keys
// (arrows, Page Up/Down) it takes Home and End, with or without Ctrl, wherever the focus is in its window.
#include <QPointer>
#include <QSize>

class QMainWindow;
class QScrollArea;
class QWidget;

class Scroller {
  public:
    // The scroller becomes the window's client area; a second one is not made.
    void create(QMainWindow* window, int width, int height, int innerWidth, int innerHeight, int step);
    // The scroll area itself or any widget inside it.
    bool contains(const QWidget* widget) const;
    void resize(int width, int height);
    int innerHeight() const;
    void setInnerWidth(int width);
    void setInnerHeight(int height);

    int position() const;
    void setPosition(int position);
    int step() const;
    void setStep(int step);
    // A wheel turn over the scroller (120 a notch): one step a notch, clamped into the range. The pieces
    // a touchpad delivers add up until they make a whole notch; turning the other way starts afresh.
    void wheel(int angleDelta);

    QWidget* inner() const;

  private:
    void settle();
    void addEndKeys();

    QPointer<QScrollArea> area_;
    QPointer<QWidget> inner_;
    int wheelRemainder_ = 0;
};
