#pragma once
// Everything picture-maker draws.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// "Photographs", rendered pixel by pixel.
QImage RenderSunset(QSize size);     // hills at sunset, the About window's JPEG
QImage RenderNightLake(QSize size);  // a lake under the moon, the saving window's photograph

// The About window's bitmap: a notebook page with a Pascal program.
QImage DrawNotebook(QSize size);

// The About window's animation: the five phases lighting up in turn.
struct Animation {
    QList<QImage> frames;  // Format_Indexed8 over palette
    QList<QRgb> palette;
    int delayCs = 10;
};
Animation DrawPhasesAnimation(QSize size, int frameCount);

// Button glyphs, drawn on a 20x20 grid at any scale.
enum class Glyph { New, Open, Save };
QImage DrawGlyph(Glyph glyph, int scale);

// The window icon at one size, and the same design as SVG.
QImage DrawIcon(int size);
QByteArray IconSvg();
