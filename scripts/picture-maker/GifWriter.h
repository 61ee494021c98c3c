#pragma once
// A minimal animated GIF89a writer: one global palette of 256 colours, whole
// frames of 8-bit indexes, LZW compressed, looping for ever.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// Writes frames (all Format_Indexed8, all of one size, sharing palette) to a
// GIF that loops for ever, each frame shown for delayCs hundredths of a second.
QByteArray EncodeGif(const QList<QImage>& frames, const QList<QRgb>& palette, int delayCs);

// The LZW code stream of one frame's indexes, with 8-bit roots, packed into
// GIF data sub-blocks (without the leading minimum-code-size byte).
QByteArray CompressLzw(const QByteArray& indexes);
