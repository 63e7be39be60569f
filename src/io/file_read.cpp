/*
 * Opens a file once and reads from that one descriptor at given offsets. The constructor leaves
 * either an open descriptor in fd_ or a reason in error_, and readAt relies on that state. Since
 * pread takes its offset as an argument, reads share no file position and may come in any order.
 */
#include "io/file_read.h"

#include "core/failure_injection.h"
#include "core/file_name_part.h"
#include "core/native_name.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadableFile::ReadableFile(const QString& path) {
    if (path.isEmpty()) {
        error_ = systemReason(ENOENT);
        return;
    }
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error_ = systemReason(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = systemReason(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = QStringLiteral("not a regular file");
        ::close(fd);
        return;
    }
    // Set only after both checks pass, so the early returns close fd themselves and the destructor
    // finds -1.
    fd_ = fd;
    size_ = qint64(info.st_size);
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

qint64 ReadableFile::readAt(std::uint8_t* into, qint64 count, qint64 offset) {
    if (fd_ < 0) return -1;
    // With a size of 100, asking for 20 bytes at 90 gives 10, and at 120 gives 0.
    count = std::clamp<qint64>(size_ - offset, 0, count);
    qint64 done = 0;
    while (done < count) {
        if (injectedFailure(Resource::fileRead)) {
            error_ = systemReason(EIO);
            return -1;
        }
        const ssize_t n = ::pread(fd_, into + done, std::size_t(count - done), off_t(offset + done));
        // A signal interrupted the call before it read anything, so the same range is asked for
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = systemReason(errno);
            return -1;
        }
        if (n == 0) break; // the file shrank since it was opened
        done += n;
    }
    return done;
}

QString readFailure(const QString& path, const QString& reason) {
    return QStringLiteral("cannot read %1: %2").arg(quotedName(path), reason);
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
