#pragma once
// Watching the shown file on disk. A file written in place and one replaced by a rename (as editors save)
// both count, and so do a file that vanishes and one that comes back, a file that did not exist when the
// watch began, a folder deleted or renamed and made again, and a symlink that is pointed elsewhere: the
// watch follows the file by its device and inode and arms itself again on what the name now leads to.
// Changes in quick succession are gathered: one FileChangedEvent is posted once the file has been quiet for
// a moment, and only when its identity, size or modification time differ from what was last reported.
#include "platform/event_queue.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>

class FileWatch : public QObject {
  public:
    explicit FileWatch(EventQueue& events, int quietMilliseconds = 150);
    ~FileWatch() override;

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
    // One path handed to the watcher: the file or folder it stands for, as it was when it was armed.
    struct Armed {
        QString watchedAs; // the path the watcher knows it by
        qint64 device = 0;
        qint64 inode = 0;
        int pathFd = -1; // holds the file a name the watcher cannot spell is watched through
    };

    void noticeChange(const QString& watchedAs);
    void settle();
    // Whether anything was armed or disarmed.
    bool rewatch();
    void disarm(const QString& path);
    bool arm(const QString& path);

    EventQueue& events_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QTimer rearm_;
    QString path_;
    QString folder_;
    Stamp last_;
    std::map<QString, Armed> armed_;
};
