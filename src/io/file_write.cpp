#include "io/file_write.h"

#include <QSaveFile>

std::optional<QString> replaceFileWith(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never write into path itself: a failure part way must leave what was there.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}
