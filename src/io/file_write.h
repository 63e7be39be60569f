#pragma once
// Writing a file whole or not at all: a temporary file beside the target, renamed over it once complete.
#include <QByteArray>
#include <QString>
#include <optional>

// Writes a temporary file beside path and renames it over path once it is complete. Nothing on success,
// otherwise the reason; the temporary file is gone either way.
std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes);
