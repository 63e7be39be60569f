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

void failToOpen(Platform& p, const QString& path) {
    p.dialogs().message(p.widget(mainWindow), QStringLiteral("Error"),
                        QStringLiteral("Was not able to open ") + fileNamePart(path));
}

// How many bytes a ROM read from the offset on holds; none at or past the end.
int romSizeAt(qint64 length, std::int64_t offset) {
    return int(std::clamp<qint64>(length - qint64(offset), 0, maxRomSize));
}

} // namespace

std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path, std::int64_t offset) {
    if (path.isEmpty() || offset < 0) return std::nullopt;
    const auto opened = openRegular(QFile::encodeName(path));
    if (!opened) return std::nullopt;
    FileHandle file(opened->first);
    std::vector<std::uint8_t> data(std::size_t(romSizeAt(opened->second, offset)), 0);
    readInto(file.fd(), data, offset);
    return data;
}

int loadRomPath(ViewerState& s, Platform& p, const QString& path, std::int64_t offset) {
    auto data = readRomFile(path, offset);
    if (!data) {
        failToOpen(p, path);
        return 0;
    }
    holdRom(s, std::move(*data), offset);
    for (int id = CmdCopyAll; id <= CmdGridColour; ++id) p.setMenuEnabled(id, true);
    p.setMenuEnabled(CmdCopyCharacter, false);
    p.setWindowTitle(mainWindow, titleForFile(fileNamePart(path), s.romOffset, s.glyphHeight));
    return 1;
}

void holdRom(ViewerState& s, std::vector<std::uint8_t> data, std::int64_t offset) {
    s.romData = std::move(data);
    s.romSize = int(s.romData.size());
    s.romOffset = offset;
    s.plainHeight = s.romSize / 32;
}

QString chooseRomFile(Platform& p, const QString& folder) {
    return p.dialogs().openFile(p.widget(mainWindow), openDialogTitle, folder, QString(), openDialogFilter,
                                0);
}
