#pragma once
// A font as C source: the data's own bytes in one array that C and C++ compile with every warning on, a
// line a glyph with its code where the layout keeps a glyph's bytes together, and comments saying where the
// bytes came from and drawing one glyph.
#include "codec/font_file.h"

// The identifiers' stem: the name in lower case with '_' for every character C does not take, "_font" after
// it (so a keyword cannot come out) and "font_" before it when it starts with a digit.
QString cIdentifierFor(const QString& name);

QByteArray cSourceFile(const FontSource& font);
