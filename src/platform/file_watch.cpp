#include "platform/file_watch.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

FileWatch::FileWatch(EventQueue& events, int quietMilliseconds) : events_(events) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FileWatch::settle);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::noticeChange);
}

void FileWatch::watch(const QString& path) {
    stop();
    const QFileInfo info(path);
    path_ = info.absoluteFilePath();
    folder_ = info.absolutePath();
    last_ = stampOf(path_);
    rewatch();
}

void FileWatch::stop() {
    quiet_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    path_.clear();
    folder_.clear();
    last_ = Stamp{};
}

FileWatch::Stamp FileWatch::stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return Stamp{};
    return Stamp{true,
                 qint64(info.st_dev),
                 qint64(info.st_ino),
                 qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

// A file replaced by a rename, or deleted, drops out of the watcher; the folder's own watch sees it come
// back, and then the file is watched again.
void FileWatch::rewatch() {
    if (path_.isEmpty()) return;
    if (!watcher_.directories().contains(folder_)) watcher_.addPath(folder_);
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
}

void FileWatch::noticeChange() {
    if (path_.isEmpty()) return;
    rewatch();
    quiet_.start(); // every further change restarts the wait
}

void FileWatch::settle() {
    rewatch();
    const Stamp now = stampOf(path_);
    if (now == last_) return; // another file in the folder changed
    last_ = now;
    events_.post(FileChangedEvent{path_});
}
