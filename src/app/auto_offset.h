#pragma once
// --offset auto: where the command-line file is read from, and in which glyph height, chosen by the font
// finder before any window exists.
#include <QString>

struct CommandLine;

// Sets the offset to the best font found in the file, and the glyph height to that font's unless one was
// given (then the best font of that height is taken). With none found, the offset stays 0 and err gets a
// line saying so. False, with the line saying why in err, when the file cannot be read: the run ends there.
bool resolveAutoOffset(CommandLine& commandLine, QString& err);
