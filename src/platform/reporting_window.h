#pragma once
// A top-level window whose close box and file drops are reported as events: the viewer decides what
// closes and what opens.
#include "platform/event_queue.h"

#include <QMainWindow>

class QDropEvent;

class ReportingWindow : public QMainWindow {
  public:
    ReportingWindow(EventQueue& events, int id) : events_(events), id_(id) {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    EventQueue& events_;
    int id_;
};
