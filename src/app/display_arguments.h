#pragma once
// The display options as command-line arguments named after their menu items: --zoom, --grid,
// --grid-colour, --background, --flip-vertical and --flip-horizontal. Each one left out keeps the record's
// default, which is the viewer's state right after a file is loaded.
#include "core/display_options.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>

class QCommandLineParser;

QList<QCommandLineOption> displayArguments();
// Whether the parser found any of them.
bool anyDisplayArgument(const QCommandLineParser& parser);
// Reads the arguments the parser found into `options`; the one-line refusal when a value does not read.
std::optional<QString> readDisplayArguments(const QCommandLineParser& parser, DisplayOptions& options);
// RRGGBB in hexadecimal digits of either case, after an optional '#'.
std::optional<Colour> parseColour(const QString& text);
