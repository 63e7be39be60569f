#pragma once
// Local file URIs as a drop delivers them (a text/uri-list), turned into the bytes of the names they stand
// for: percent escapes are decoded to bytes, never to characters, so a name that is not UTF-8 comes through.
#include <QByteArray>
#include <QList>
#include <optional>

// The path of a file URI on this machine (file:///p, file://localhost/p, file:/p, or with this machine's
// host name), as bytes; nothing for another scheme or host, a relative path, a broken escape or a NUL.
std::optional<QByteArray> localPathOfUri(const QByteArray& uri);
// The local paths of a text/uri-list in their order; comment lines and other URIs are passed over.
QList<QByteArray> localPathsOfUriList(const QByteArray& list);
