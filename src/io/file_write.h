#pragma once
// Writing a file whole or not at all: a temporary file beside the target, synced and renamed over it once
// complete, every failure on the way (a full disk, a size limit, a failed sync or close) told.
#include <QByteArray>
#include <QString>
#include <optional>
#include <thread>

// Writes a temporary file beside path and renames it over path once it is complete; a symlink at path is
// followed and stays. Nothing on success, otherwise the system's reason; the temporary file is gone either
// way and what path held stays as it was.
std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes);

// The same a piece at a time, for a file that is never held whole: the temporary file is made at once,
// each piece is appended as it comes (the disk starts on it while the next is made), and commit() syncs the
// file and renames it over path. Dropped without a commit, or after any failure, the temporary file is
// removed and what path held stays as it was.
class FileReplacement {
  public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything has failed; commit() then gives the reason. Pieces come one at a time, from any
    // thread.
    bool append(const char* data, qsizetype size);
    bool failed() const { return error_ != 0; }
    // Nothing when the file is in place, otherwise the system's reason.
    std::optional<QString> commit();

  private:
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    int error_ = 0;
    qint64 written_ = 0;
    qint64 handedToDisk_ = 0; // written bytes whose write-back has been started
    std::thread oldCache_;    // lets go of the cached pages of the file being replaced
};
// Whether the two names reach the same file (the same device and inode, through symlinks).
bool isSameFile(const QString& a, const QString& b);
