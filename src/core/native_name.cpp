#include "core/native_name.h"

namespace {

constexpr char16_t escapedByteBase = 0xDC00;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence starting at i, or 0 when the byte there starts none. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
int validSequenceAt(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    int length = 0;
    char32_t code = 0;
    if ((c & 0xE0) == 0xC0) length = 2, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) length = 3, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) length = 4, code = c & 0x07;
    else return 0;
    if (i + length > bytes.size()) return 0;
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k))) return 0;
        code = code << 6 | (at(i + k) & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

QString nameFromNative(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = validSequenceAt(bytes, i);
        if (length == 0) {
            name += QChar(char16_t(escapedByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return name;
}

QByteArray nativeName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom) bytes += name.mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Only a surrogate that pairs with nothing stands for a byte; a pair is a character.
        const bool paired = i > 0 && QChar::isHighSurrogate(name[i - 1].unicode());
        if (c < escapedByteBase + 0x80 || c > escapedByteBase + 0xFF || paired) continue;
        flushPlain(i);
        bytes += char(c - escapedByteBase);
        plainFrom = i + 1;
    }
    flushPlain(name.size());
    return bytes;
}
