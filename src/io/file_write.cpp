#include "io/file_write.h"

#include "core/native_name.h"
#include "io/file_read.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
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

// Pieces of the file whose write-back is started while the next are made, so the sync at the end waits
// for the last of them only.
constexpr qint64 writeBackPiece = qint64(1) << 20;
// A file below this size is replaced without freeing its cache beforehand: a thread would cost more.
constexpr off_t oldCacheWorthFreeing = off_t(4) << 20;

} // namespace

FileReplacement::FileReplacement(const QString& path) : target_(followedTarget(nativeName(path))) {
    const auto [fd, temporary] = createBeside(target_);
    fd_ = fd;
    temporary_ = temporary;
    if (fd_ < 0) {
        error_ = errno ? errno : EEXIST;
        temporary_.clear(); // the name was never ours
        return;
    }
    // The file the rename will replace has its cached pages freed by the kernel when its name goes, which
    // for a large picture takes about as long as writing the new one. They are let go beside the writing
    // instead; nothing in the file changes, and it stays as it was until the rename.
    const int old = ::open(target_.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (old < 0) return;
    struct stat info {};
    if (::fstat(old, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < oldCacheWorthFreeing) {
        ::close(old);
        return;
    }
    try {
        oldCache_ = std::thread([old] {
            ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
            ::close(old);
        });
    } catch (const std::system_error&) {
        ::close(old); // no thread: the rename frees the pages
    }
}

FileReplacement::~FileReplacement() {
    if (oldCache_.joinable()) oldCache_.join();
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
}

bool FileReplacement::append(const char* data, qsizetype size) {
    if (error_ != 0) return false;
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(fd_, data + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = errno;
            return false;
        }
        done += n;
    }
    written_ += size;
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a start: the sync at the commit is what makes the file safe.
    if (written_ - handedToDisk_ >= writeBackPiece) {
        ::sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
#endif
    return true;
}

// Everything up to the rename: given the old file's permissions, on the disk and closed. Each step's
// failure is a failure of the whole; a full disk may show only at the sync or the close.
std::optional<QString> FileReplacement::commit() {
    if (error_ == 0) {
        struct stat old {};
        if (::stat(target_.constData(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0) error_ = errno;
        else if (::fsync(fd_) != 0) error_ = errno;
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (oldCache_.joinable()) oldCache_.join();
    if (error_ == 0 && ::rename(temporary_.constData(), target_.constData()) != 0) error_ = errno;
    if (error_ == 0) temporary_.clear();
    return error_ == 0 ? std::nullopt : std::optional<QString>(systemReason(error_));
}

std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes) {
    FileReplacement file(path);
    file.append(bytes.constData(), bytes.size());
    return file.commit();
}

bool isSameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    if (::stat(nativeName(a).constData(), &first) != 0) return false;
    if (::stat(nativeName(b).constData(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
