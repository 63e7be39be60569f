#pragma once
// Reading a regular file: opened without blocking (a FIFO or a terminal never holds the reader up), checked
// by the descriptor it opened (so a name swapped between the check and the open cannot fool it), read no
// further than the size it had then (a /proc file that says 0 reads as empty), and every failed read told.
#include <QString>
#include <QtGlobal>
#include <cstdint>

class ReadableFile {
  public:
    // Opens the file; error() then says why it is not open.
    explicit ReadableFile(const QString& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The system's reason for the last failure ("Input/output error"), or "not a regular file".
    const QString& error() const { return error_; }
    // The size the file had when opened.
    qint64 size() const { return size_; }
    // Reads up to `count` bytes from the offset on, fewer only where the file ends (or ended when opened).
    // -1 when a read fails; error() then says why.
    qint64 readAt(std::uint8_t* into, qint64 count, qint64 offset);

  private:
    int fd_ = -1;
    qint64 size_ = 0;
    QString error_;
};

// The one line a failed read is reported by: "cannot read 'path': reason".
QString readFailure(const QString& path, const QString& reason);
// The system's text for an errno value.
QString systemReason(int error);
