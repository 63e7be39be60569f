#pragma once
// PNG encoding of a picture for the clipboard: a palette image when it has at most 256 colours (a glyph
// sheet has at most four), with fast compression.
#include <QByteArray>
#include <QImage>

QByteArray encodePng(const QImage& image);
