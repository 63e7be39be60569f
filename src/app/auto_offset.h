#pragma once
// --offset auto: where the command-line file is read from, and in which glyph height, chosen by the font
// finder before any window exists.
#include <QString>

struct CommandLine;

// Sets the offset to the best font found in the file, and the glyph height to that font's unless one was
// given (then the best font of that height is taken). With none found, the offset stays 0 and err gets a
// line saying so; a file that cannot be read is left to the open that follows, which reports it.
void resolveAutoOffset(CommandLine& commandLine, QString& err);
