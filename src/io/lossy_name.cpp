/*
 * Rebuilds a path part by part in the file system's own bytes, listing a folder only where a part
 * holds the replacement character and does not exist as written. Each lookup happens in the folder
 * resolved so far, so parts must be handled left to right.
 */
#include "io/lossy_name.h"

#include "core/native_name.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// lstat does not follow links, so a symlink whose target is gone still counts as existing.
bool exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QList<QByteArray> entriesOf(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* d = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!d) return names;
    while (const dirent* entry = ::readdir(d)) names << QByteArray(entry->d_name);
    ::closedir(d);
    return names;
}

} // namespace

std::optional<QByteArray> entryDecodingTo(const QList<QByteArray>& entries, const QString& name) {
    std::optional<QByteArray> found;
    for (const QByteArray& entry : entries) {
        // The decoding the file dialog's model uses for the names it lists.
        if (QFile::decodeName(entry) != name) continue;
        // A second match makes the choice a guess, so neither is returned.
        if (found) return std::nullopt;
        found = entry;
    }
    return found;
}

QString systemPathFor(const QString& path) {
    const QByteArray given = nativeName(path);
    if (!path.contains(QChar(QChar::ReplacementCharacter)) || exists(given)) return path;
    QByteArray resolved;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // An absolute path splits into an empty first part, so its leading slash is added back
        // here at i = 1.
        if (i > 0) resolved += '/';
        const QByteArray part = nativeName(parts[i]);
        if (!parts[i].contains(QChar(QChar::ReplacementCharacter)) || exists(resolved + part)) {
            resolved += part;
            continue;
        }
        const auto entry = entryDecodingTo(entriesOf(resolved), parts[i]);
        if (!entry) return path;
        resolved += *entry;
    }
    return nameFromNative(resolved);
}
