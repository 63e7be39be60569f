#pragma once
// Status bars by number: one field spanning the bar, its text centred and shown as plain text.
#include <QPointer>
#include <QString>
#include <map>

class QLabel;
class QMainWindow;
class QStatusBar;

class StatusBars {
  public:
    // The window's status bar with its one field; a number already in use makes nothing.
    void create(int id, QMainWindow* window);
    int height(int id) const;
    void setText(int id, const QString& text);
    QString text(int id) const;

  private:
    struct Bar {
        QPointer<QStatusBar> bar;
        QPointer<QLabel> field;
    };
    const Bar* find(int id) const;

    std::map<int, Bar> bars_;
};
