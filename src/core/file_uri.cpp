#include "core/file_uri.h"

#include <QSysInfo>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<QByteArray> percentDecoded(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        bytes += char(high << 4 | low);
        i += 2;
    }
    return bytes;
}

// An empty authority and "localhost" both mean this machine; some senders write its host name instead.
bool isThisMachine(const QByteArray& host) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    return host.compare(QSysInfo::machineHostName().toUtf8(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QByteArray> localPathOfUri(const QByteArray& uri) {
    static const QByteArray scheme = "file:";
    if (uri.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) return std::nullopt;
    QByteArray rest = uri.mid(scheme.size());
    // A query or a fragment is not part of the path; a '?' or '#' in a name arrives escaped.
    for (const char mark : {'?', '#'})
        if (const qsizetype at = rest.indexOf(mark); at >= 0) rest.truncate(at);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0 || !isThisMachine(rest.mid(2, slash - 2))) return std::nullopt;
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/')) return std::nullopt;
    auto path = percentDecoded(rest);
    if (!path || path->contains('\0')) return std::nullopt;
    return path;
}

QList<QByteArray> localPathsOfUriList(const QByteArray& list) {
    QList<QByteArray> paths;
    // Lines end in CRLF; LF alone is taken too, and the trim takes the CR.
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (auto path = localPathOfUri(line)) paths << *path;
    }
    return paths;
}
