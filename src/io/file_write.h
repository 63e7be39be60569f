#pragma once
// Writing a file whole or not at all: a temporary file beside the target, synced and renamed over it once
// complete, every failure on the way (a full disk, a size limit, a failed sync or close) told.
#include <QByteArray>
#include <QString>
#include <optional>

// Writes a temporary file beside path and renames it over path once it is complete; a symlink at path is
// followed and stays. Nothing on success, otherwise the system's reason; the temporary file is gone either
// way and what path held stays as it was.
std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes);
// Whether the two names reach the same file (the same device and inode, through symlinks).
bool isSameFile(const QString& a, const QString& b);
