#include "rom/rom_loader.h"

#include "core/commands.h"
#include "core/program_title.h"
#include "platform/windowing.h"
#include "rom/file_name_part.h"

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

void readInto(int fd, std::vector<std::uint8_t>& buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + done, buffer.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a file that shrank: the rest stays 0
        done += std::size_t(n);
    }
}

void failToOpen(Platform& p, const QString& path) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("Error"),
                        QStringLiteral("Was not able to open ") + fileNamePart(path));
}

} // namespace

std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const auto opened = openRegular(QFile::encodeName(path));
    if (!opened) return std::nullopt;
    FileHandle file(opened->first);
    std::vector<std::uint8_t> data(std::size_t(std::min<qint64>(opened->second, maxRomSize)), 0);
    readInto(file.fd(), data);
    return data;
}

int loadRomPath(ViewerState& s, Platform& p, const QString& path) {
    auto data = readRomFile(path);
    if (!data) {
        failToOpen(p, path);
        return 0;
    }
    s.romData = std::move(*data);
    s.romSize = int(s.romData.size());
    s.plainHeight = s.romSize / 32;
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) p.setMenuEnabled(id, true);
    p.setMenuEnabled(CmdCopyCharacter, false);
    p.setWindowTitle(mainWindow, programTitle + QStringLiteral(" - ") + fileNamePart(path));
    return 1;
}

int loadRom(ViewerState& s, Platform& p) {
    const QString path =
        p.dialogs().openFile(p.widget(mainWindow), openDialogTitle, QString(), openDialogFilter, 0);
    if (path.isEmpty()) return 0;
    return loadRomPath(s, p, path);
}
