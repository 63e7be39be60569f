#include "platform/file_watch.h"

#include "core/native_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isFolder(const QString& path) {
    struct stat info {};
    return ::stat(nativeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The deepest folder on the way to `folder` that exists now: the folder itself, or the one that will see
// it made again.
QString nearestFolder(QString folder) {
    while (!isFolder(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) break;
        folder = parent;
    }
    return folder;
}

} // namespace

FileWatch::FileWatch(EventQueue& events, int quietMilliseconds) : events_(events) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FileWatch::settle);
    // Armed again once the watcher has handed out the whole batch of changes it read: a path armed while
    // it is still going through them can be dropped by a later change of that batch to the old file.
    rearm_.setSingleShot(true);
    rearm_.setInterval(0);
    connect(&rearm_, &QTimer::timeout, this, [this] {
        // A change above the folder matters only when it moved the folder or the file; it never holds up
        // a wait already running, which a busy folder above (/tmp) would otherwise keep restarting.
        if (rewatch() || (!quiet_.isActive() && stampOf(path_) != last_)) quiet_.start();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::noticeChange);
}

FileWatch::~FileWatch() { stop(); }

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
    rearm_.stop();
    while (!armed_.empty()) disarm(armed_.begin()->first);
    path_.clear();
    folder_.clear();
    last_ = Stamp{};
}

FileWatch::Stamp FileWatch::stampOf(const QString& path) {
    struct stat info {};
    if (::stat(nativeName(path).constData(), &info) != 0) return Stamp{};
    return Stamp{true,
                 qint64(info.st_dev),
                 qint64(info.st_ino),
                 qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

void FileWatch::disarm(const QString& path) {
    const auto it = armed_.find(path);
    if (it == armed_.end()) return;
    watcher_.removePath(it->second.watchedAs);
    if (it->second.pathFd >= 0) ::close(it->second.pathFd);
    armed_.erase(it);
}

// The watcher is handed a path as Qt spells it; a name that does not survive that (bytes that are not
// UTF-8) is watched through a descriptor of the file itself, which /proc names in plain ASCII.
bool FileWatch::arm(const QString& path) {
    const Stamp now = stampOf(path);
    if (!now.exists) return false;
    Armed armed{path, now.device, now.inode, -1};
    const QByteArray native = nativeName(path);
    if (QFile::encodeName(path) != native) {
        armed.pathFd = ::open(native.constData(), O_PATH | O_CLOEXEC);
        if (armed.pathFd < 0) return false;
        armed.watchedAs = QStringLiteral("/proc/self/fd/%1").arg(armed.pathFd);
    }
    if (!watcher_.addPath(armed.watchedAs)) {
        if (armed.pathFd >= 0) ::close(armed.pathFd);
        return false;
    }
    armed_[path] = armed;
    return true;
}

// What is watched follows what the names lead to now: the file (through a symlink, the file it points to),
// its folder and the folder above, which sees the folder renamed (a folder's own watch does not) or, while
// it is gone, the nearest folder above it that exists, which sees it made again. A path whose file or
// folder is no longer the one armed (deleted, renamed away, replaced, a symlink pointed elsewhere) is armed
// again on what is there now.
bool FileWatch::rewatch() {
    if (path_.isEmpty()) return false;
    const std::vector<QString> wanted{path_, nearestFolder(folder_),
                                      nearestFolder(QFileInfo(folder_).absolutePath())};
    // The watcher drops a path whose file went, even when a new file of the same inode number is there.
    const QStringList held = watcher_.files() + watcher_.directories();
    std::vector<QString> stale;
    for (const auto& [path, armed] : armed_) {
        const Stamp now = stampOf(path);
        const bool kept = std::find(wanted.begin(), wanted.end(), path) != wanted.end();
        const bool same = now.exists && now.device == armed.device && now.inode == armed.inode;
        if (!kept || !same || !held.contains(armed.watchedAs)) stale.push_back(path);
    }
    for (const QString& path : stale) disarm(path);
    bool armed = false;
    for (const QString& path : wanted)
        if (!armed_.count(path)) armed = arm(path) || armed;
    return armed || !stale.empty();
}

// A change to the file or in its folder restarts the wait; one in a folder above (a busy /tmp, a home
// folder) would keep restarting it, so it only has the watch looked over.
void FileWatch::noticeChange(const QString& watchedAs) {
    if (path_.isEmpty()) return;
    rearm_.start();
    const auto own = [&](const QString& path) {
        const auto it = armed_.find(path);
        return it != armed_.end() && it->second.watchedAs == watchedAs;
    };
    if (own(path_) || own(folder_)) quiet_.start();
}

void FileWatch::settle() {
    rewatch();
    const Stamp now = stampOf(path_);
    if (now == last_) return; // another file in the folder changed
    last_ = now;
    events_.post(FileChangedEvent{path_});
}
