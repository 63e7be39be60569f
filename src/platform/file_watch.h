#pragma once
// Watching the shown file on disk. A file written in place and one replaced by a rename (as editors save)
// both count, and so do a file that vanishes and one that comes back. Changes in quick succession are
// gathered: one FileChangedEvent is posted once the file has been quiet for a moment, and only when its
// identity, size or modification time differ from what was last reported.
#include "platform/event_queue.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class FileWatch : public QObject {
  public:
    explicit FileWatch(EventQueue& events, int quietMilliseconds = 150);

    // Watches this file from now on, in place of any earlier one; its present state is not a change.
    void watch(const QString& path);
    void stop();
    QString path() const { return path_; }

    // What tells one version of a file from another without reading it.
    struct Stamp {
        bool exists = false;
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

  private:
    void noticeChange();
    void settle();
    void rewatch();

    EventQueue& events_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QString path_;
    QString folder_;
    Stamp last_;
};
