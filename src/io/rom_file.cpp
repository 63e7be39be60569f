/*
 * Reads a bounded window of a file through ReadableFile and passes any failure on as text;
 * readRomFile is the same read with the file size dropped.
 */
#include "io/rom_file.h"

#include "core/viewer_state.h"
#include "io/file_read.h"

#include <algorithm>

std::optional<RomWindow> readRomWindow(const QString& path, std::int64_t offset, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<RomWindow> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Checked before the subtraction below, where a negative offset would lengthen the window: 100
    // - (-5) is 105.
    if (offset < 0) return fail(QStringLiteral("a negative offset"));
    ReadableFile file(path);
    if (!file.isOpen()) return fail(file.error());
    // One bounded read at the offset: the file's other bytes are never touched, so its size does not matter.
    const auto size = std::size_t(std::clamp<qint64>(file.size() - qint64(offset), 0, maxRomSize));
    // Zeroed beforehand because readAt may deliver fewer bytes than asked without failing, and
    // only a negative result is tested.
    RomWindow window{std::vector<std::uint8_t>(size, 0), file.size()};
    if (file.readAt(window.bytes.data(), qint64(size), offset) < 0) return fail(file.error());
    return window;
}

std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path, std::int64_t offset,
                                                     QString* error) {
    auto window = readRomWindow(path, offset, error);
    if (!window) return std::nullopt;
    return std::move(window->bytes);
}
