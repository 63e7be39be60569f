#pragma once
// Files that are hard to read, made or found at test time: a FIFO, a name that is not UTF-8, a /sys file
// that opens but fails every read with EIO.
#include "core/native_name.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A regular file under /sys that opens for reading and whose read fails with EIO (as the autosuspend delay
// of a device without runtime power management does), or an empty name when this system has none.
inline QString failingSysFile() {
    const QDir devices(QStringLiteral("/sys/devices"));
    for (const QString& device : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = devices.filePath(device + QStringLiteral("/power/autosuspend_delay_ms"));
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        char byte = 0;
        const bool eio = ::pread(fd, &byte, 1, 0) < 0 && errno == EIO;
        ::close(fd);
        if (eio) return path;
    }
    return {};
}

// Writes bytes under a name given as raw bytes; the name as the viewer carries it, or empty on failure.
inline QString writeNativeFile(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == ssize_t(bytes.size());
    ::close(fd);
    return written ? nameFromNative(name) : QString();
}

// The names in a folder as the system holds them (QDir passes over names that are not UTF-8).
inline QList<QByteArray> nativeEntries(const QString& folder) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(nativeName(folder).constData())) {
        while (const dirent* entry = ::readdir(d))
            if (qstrcmp(entry->d_name, ".") && qstrcmp(entry->d_name, ".."))
                names << QByteArray(entry->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the files and folders in a folder by their bytes, which QTemporaryDir cannot for names that are
// not UTF-8.
inline void removeNativeEntries(const QString& folder) {
    for (const QByteArray& name : nativeEntries(folder)) {
        const QByteArray path = nativeName(folder) + '/' + name;
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            removeNativeEntries(nameFromNative(path));
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }
}

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }
