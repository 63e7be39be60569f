#pragma once
// Reading a ROM file: at most 262144 bytes of a regular file from a byte offset on, in one bounded read that
// never blocks. Needs no display.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Reads min(length - offset, 262144) bytes of a regular file from the offset on, none when the offset lies
// at or past the end; bytes a file that shrank no longer holds stay 0. Nothing, and the system's reason in
// *error, when the file cannot be opened, is not a regular file or a read fails.
std::optional<std::vector<std::uint8_t>> readRomFile(const QString& path, std::int64_t offset = 0,
                                                     QString* error = nullptr);

// The same read with the file's length as it was at the read, which tells how far the window may move.
struct RomWindow {
    std::vector<std::uint8_t> bytes;
    std::int64_t fileSize = 0;
};
std::optional<RomWindow> readRomWindow(const QString& path, std::int64_t offset, QString* error = nullptr);
