#pragma once
// File names as the system holds them: bytes, most often UTF-8 but not always. A name is carried in a
// QString without loss: each byte that is not part of valid UTF-8 becomes one lone surrogate U+DC80..U+DCFF,
// which valid UTF-8 never yields, and turns back into that byte on the way to the system.
#include <QByteArray>
#include <QString>

QString nameFromNative(const QByteArray& bytes);
QByteArray nativeName(const QString& name);
