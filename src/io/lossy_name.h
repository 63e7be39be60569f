#pragma once
// A path that a toolkit decoded lossily (the file dialog shows and returns each byte that is not UTF-8 as
// U+FFFD) traced back to the bytes the file system holds, by the folder's entries that decode to it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The one entry among a folder's names whose lossy decoding is the name; nothing when none or several are.
std::optional<QByteArray> entryDecodingTo(const QList<QByteArray>& entries, const QString& name);
// The path as the viewer carries it (see core/native_name.h): as given when it exists so or holds no U+FFFD,
// else with each part that holds U+FFFD and does not exist replaced by the one entry of its folder that
// decodes to it; as given when a part has no such entry or several, so that opening it fails as for any
// missing file.
QString systemPathFor(const QString& path);
