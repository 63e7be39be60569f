#include "io/rom_file.h"

#include "core/viewer_state.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Opens read-only without blocking (a FIFO must not hang the viewer) and accepts regular files only.
std::optional<std::pair<int, qint64>> openRegular(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return std::pair{fd, qint64(info.st_size)};
}

// One bounded read at the offset: the file's other bytes are never touched, so its size does not matter.
void readInto(int fd, std::vector<std::uint8_t>& buffer, std::int64_t offset) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n =
            ::pread(fd, buffer.data() + done, buffer.size() - done, off_t(offset + qint64(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a file that shrank: the rest stays 0
        done += std::size_t(n);
    }
}

// How many bytes a ROM read from the offset on holds; none at or past the end.
int romSizeAt(qint64 length, std::int64_t offset) {
    return int(std::clamp<qint64>(length - qint64(offset), 0, maxRomSize));
}

} // namespace

std::optional<RomWindow> readRomWindow(const QString& path, std::int64_t offset) {
    if (path.isEmpty() || offset < 0) return std::nullopt;
    const auto opened = openRegular(QFile::encodeName(path));
    if (!opened) return std::nullopt;
    FileHandle file(opened->first);
    RomWindow window{std::vector<std::uint8_t>(std::size_t(romSizeAt(opened->second, offset)), 0),
                     opened->second};
    readInto(file.fd(), window.bytes, offset);
    return window;
}

std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path, std::int64_t offset) {
    auto window = readRomWindow(path, offset);
    if (!window) return std::nullopt;
    return std::move(window->bytes);
}
