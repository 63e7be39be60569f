#include "io/file_write.h"

#include "core/native_name.h"
#include "io/file_read.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a symlink leads to, so that the link stays a link; the name itself for anything else.
QByteArray followedTarget(const QByteArray& name) {
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    char resolved[PATH_MAX];
    return ::realpath(name.constData(), resolved) ? QByteArray(resolved) : name;
}

// A new file beside the target, created with the permissions a new file gets (the umask applies), under a
// name nobody else holds; the descriptor and its name, or -1 with errno set.
std::pair<int, QByteArray> createBeside(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray base = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            folder + '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return {fd, name};
    }
    return {-1, QByteArray()};
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += n;
    }
    return true;
}

// Everything up to the rename: written, given the old file's permissions, on the disk and closed. Each
// step's failure is a failure of the whole; a full disk may show only at the sync or the close.
bool completeFile(int fd, const QByteArray& bytes, const QByteArray& target) {
    struct stat old {};
    if (!writeAll(fd, bytes)) return false;
    if (::stat(target.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) return false;
    if (::fsync(fd) != 0) return false;
    return true;
}

} // namespace

std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes) {
    const QByteArray target = followedTarget(nativeName(path));
    const auto [fd, temporary] = createBeside(target);
    if (fd < 0) return systemReason(errno ? errno : EEXIST);
    const bool complete = completeFile(fd, bytes, target);
    int error = complete ? 0 : errno;
    if (::close(fd) != 0 && complete) error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) error = errno;
    if (error == 0) return std::nullopt;
    ::unlink(temporary.constData());
    return systemReason(error);
}

bool isSameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    if (::stat(nativeName(a).constData(), &first) != 0) return false;
    if (::stat(nativeName(b).constData(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
