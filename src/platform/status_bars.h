#pragma once
// Status bars by number: one field spanning the bar, its text centred and shown as plain text, in a smaller
// font where a line would not fit the bar's width.
#include <QPointer>
#include <QString>
#include <map>

class QLabel;
class QMainWindow;
class QStatusBar;

class StatusBars {
  public:
    // The window's status bar with its one field, as tall as that many lines of text; a number already in
    // use makes nothing.
    void create(int id, QMainWindow* window, int lines = 1);
    int height(int id) const;
    void setText(int id, const QString& text);

  private:
    struct Bar {
        QPointer<QStatusBar> bar;
        QPointer<QLabel> field;
        int fullPixelSize = 0; // of the style's own font, which a line that fits keeps
    };
    const Bar* find(int id) const;

    std::map<int, Bar> bars_;
};
