/*
 * Draws the About window's notebook bitmap, the frames of the phases animation, the button glyphs
 * and the window icon with QPainter, and also returns the icon as SVG text. The notebook is built
 * in two passes: first the paper texture is written pixel by pixel, then the program text and the
 * pencil are painted over it. Each animation frame is painted in RGB over black and only
 * afterwards quantized to AnimationPalette, so every colour it uses is black or a shade of one of
 * that palette's seven inks. The raster icon and the SVG icon repeat the same geometry by hand and
 * share only the three colour constants, so a change to one must be copied into the other.
 */
#include "Drawings.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

// ---- The notebook page ----

constexpr int kRuleStep = 18;
// The y of the first rule. WriteProgram reuses kFirstRule and kRuleStep, so each text baseline
// sits 4 px above a rule.
constexpr int kFirstRule = 28;

void DrawPaper(QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Noise is sampled every 3 px across and every 11 px down, so the fibres run as
            // vertical streaks. Subtracting 0.5 centres the noise, so v below lands at about
            // −5..+5.
            const double fibre = Fractal(x / 3.0, y / 11.0, 61, 3) - 0.5;
            // Vignette that darkens with distance from the point (0.4, 0.4) of the page. At the
            // far corner the distance is about 0.85, so shade is about 0.949 and 246 drops to
            // about 233.
            const double shade = 1 - 0.06 * std::hypot(x / double(image.width()) - 0.4, y / double(image.height()) - 0.4);
            const int v = int(std::lround(fibre * 10));
            image.setPixel(x, y, qRgb(std::clamp(int(246 * shade) + v, 0, 255), std::clamp(int(241 * shade) + v, 0, 255),
                                      std::clamp(int(225 * shade) + v, 0, 255)));
        }
    // This painter is destroyed on return, before DrawNotebook opens its own painter on the same
    // image.
    QPainter p(&image);
    p.setPen(QColor(170, 196, 230));
    // On the 249 px page the rules fall at y = 28, 46, …, 244.
    for (int y = kFirstRule; y < image.height(); y += kRuleStep)
        p.drawLine(0, y, image.width(), y);
    p.setPen(QColor(226, 128, 128));
    // The red margin at x = 34; the program text starts to its right at x = 42.
    p.drawLine(34, 0, 34, image.height());
}

// The program of about.pas, one line a rule, with what minipas makes of its
// first assignment ("A := B") beside it.
void WriteProgram(QPainter& p)
{
    // An unreadable program file aborts the whole run instead of drawing an empty page.
    QFile program(QStringLiteral(PICTURE_PROGRAM));
    if (!program.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", PICTURE_PROGRAM);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(35, 48, 107));
    int baseline = kFirstRule - 4;
    // Read as Latin-1 with carriage returns removed, so a file with CRLF line endings splits into
    // the same lines as one with LF.
    const QString text = QString::fromLatin1(program.readAll()).remove(QLatin1Char('\r'));
    // SkipEmptyParts means blank lines use no rule: non-empty line k, counted from 0, gets
    // baseline 24 + 18k.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        p.drawText(42, baseline, line);
        baseline += kRuleStep;
    }
    p.setPen(QColor(190, 40, 40));
    p.drawText(196, kFirstRule + 3 * kRuleStep - 4, QStringLiteral("mov AX,B"));
    p.drawText(196, kFirstRule + 4 * kRuleStep - 4, QStringLiteral("mov A,AX"));
    QPen arrow(QColor(190, 40, 40), 1.5);
    p.setPen(arrow);
    // The shaft runs at y = 80 from x = 140 to x = 188, just short of the annotation at x = 196.
    // The next two strokes meet at its right end to form the head.
    p.drawLine(QPointF(140, 80), QPointF(188, 80));
    p.drawLine(QPointF(182, 76), QPointF(188, 80));
    p.drawLine(QPointF(182, 84), QPointF(188, 80));
}

// A pencil lying across the page, drawn along the x axis and turned.
void DrawPencil(QPainter& p)
{
    // save/restore keeps the translation, rotation and brush from leaking into any later drawing
    // on this painter.
    p.save();
    p.translate(186, 238);
    // Because y grows downward, a negative angle turns the pencil counterclockwise on screen: the
    // tip stays at (186, 238) and the eraser end rises to the right.
    p.rotate(-28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // Drawn first and offset by (4, 6), so the body covers most of it and only a rim shows.
    p.drawRoundedRect(QRectF(4, 6, 150, 14), 6, 6);  // shadow on the paper
    QLinearGradient body(0, 0, 0, 14);
    body.setColorAt(0, QColor(250, 214, 80));
    body.setColorAt(0.5, QColor(236, 184, 40));
    body.setColorAt(1, QColor(190, 136, 20));
    p.setBrush(body);
    p.drawRect(QRectF(22, 0, 110, 14));
    p.setBrush(QColor(234, 200, 150));
    // Along x the pencil is: wooden cone 0–22, body 22–132, ferrule 132–142, eraser 142–154. Every
    // part is 14 high, and both cones meet at y = 7.
    p.drawPolygon(QPolygonF({QPointF(22, 0), QPointF(22, 14), QPointF(0, 7)}));
    p.setBrush(QColor(50, 50, 56));
    p.drawPolygon(QPolygonF({QPointF(7, 4.7), QPointF(7, 9.3), QPointF(0, 7)}));
    p.setBrush(QColor(176, 176, 184));
    p.drawRect(QRectF(132, 0, 10, 14));
    p.setBrush(QColor(232, 150, 166));
    p.drawRoundedRect(QRectF(142, 0, 12, 14), 4, 4);
    p.restore();
}

// ---- The phases animation ----

const QRgb kPhaseColours[] = {qRgb(76, 217, 100), qRgb(55, 200, 230), qRgb(74, 124, 255), qRgb(166, 107, 255),
                              qRgb(255, 159, 58)};
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(110, 110, 120);
constexpr int kLevels = 36;  // shades from black to each ink

// Black and 36 shades of each of the seven inks; every antialiased edge of
// the animation blends one ink with black, so it finds its shade here.
QList<QRgb> AnimationPalette()
{
    // Index 0 is pure black, the background of every frame.
    QList<QRgb> palette{qRgb(0, 0, 0)};
    QList<QRgb> inks(std::begin(kPhaseColours), std::end(kPhaseColours));
    inks << kWhite << kGrey;
    for (QRgb ink : inks)
        for (int level = 1; level <= kLevels; ++level)
            palette << qRgb(qRed(ink) * level / kLevels, qGreen(ink) * level / kLevels, qBlue(ink) * level / kLevels);
    // Black plus 7 inks × 36 levels gives 253 entries. The last three slots are filled with black
    // to reach a full 256-colour table.
    while (palette.size() < 256)
        palette << qRgb(0, 0, 0);
    return palette;
}

// Scales each channel of ink by level; a level in 0..1 keeps every channel within 0..255.
QColor Shade(QRgb ink, double level)
{
    return QColor(int(qRed(ink) * level), int(qGreen(ink) * level), int(qBlue(ink) * level));
}

const char* const kPhaseNames[] = {"форматирование", "слова", "лексемы", "синтаксис", "ассемблер"};

// The boxes are 30 px wide on a 43 px pitch, so box 4 spans x = 180–209 inside the 219 px frame.
QRect PhaseBox(int phase) { return QRect(8 + phase * 43, 28, 30, 30); }

void DrawPhaseBox(QPainter& p, int phase, double light)
{
    const QRect box = PhaseBox(phase);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    if (light > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Shade(kPhaseColours[phase], light));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Qt::black);
    } else {
        p.setPen(QPen(QColor(kGrey), 1.5));
        p.setBrush(Qt::black);  // hides the line behind a phase not yet reached
        // Insetting by half the 1.5 px pen width keeps the outline inside the same 30 px box that
        // a lit phase fills.
        p.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
    // The digit takes whatever pen is current: black on a lit box, grey on an unlit one.
    p.drawText(box, Qt::AlignCenter, QString::number(phase + 1));
}

QImage DrawPhasesFrame(QSize size, int frame, int frameCount)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each phase gets six frames. Frames 0–29 walk through phases 0–4, and every later frame
    // counts as phase 5; with 36 frames, that is frames 30–35.
    const int phase = std::min(frame / 6, 5);  // 5: all done
    const int step = frame % 6;
    p.setPen(QPen(QColor(kGrey), 2));
    p.drawLine(PhaseBox(0).center(), PhaseBox(4).center());
    for (int i = 0; i < 5; ++i) {
        double light = i < phase ? 1.0 : 0.0;
        if (i == phase)
            light = 0.35 + 0.13 * step;
        if (phase == 5)
            light = step % 2 ? 0.7 : 1.0;
        DrawPhaseBox(p, i, light);
    }
    if (phase < 4) {  // a spark runs on to the next phase
        // QRect::right() is left + 29, and the next box starts at right + 14. The spark therefore
        // moves from right + 2 at step 0 to right + 12 at step 5, staying in the gap.
        const double x = PhaseBox(phase).right() + 2 + (43 - 30 - 3) * step / 5.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kWhite));
        p.drawEllipse(QPointF(x, PhaseBox(0).center().y() + 0.5), 2.5, 2.5);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // The caption takes the current phase's ink, or white once phase 5 is reached.
    p.setPen(phase < 5 ? QColor(kPhaseColours[phase]) : QColor(kWhite));
    p.drawText(QRect(0, 4, size.width(), 18), Qt::AlignCenter,
               phase < 5 ? QString::fromUtf8(kPhaseNames[phase]) : QStringLiteral("готово"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kWhite));
    // Frame f fills (width − 16)(f + 1)/frameCount pixels, so the last frame fills the bar; at 219
    // px and 36 frames, frame 0 fills about 5.6 px.
    p.drawRect(QRectF(8, 65, (size.width() - 16) * (frame + 1) / double(frameCount), 3));
    return image;
}

// ---- Glyphs ----

void DrawNewGlyph(QPainter& p)
{
    // Outline coordinates end in .5 so that, at scale 1, the 1 px strokes fall on pixel centres
    // instead of blurring across two pixels.
    const QPolygonF page({QPointF(4.5, 1.5), QPointF(12.5, 1.5), QPointF(16.5, 5.5), QPointF(16.5, 18.5),
                          QPointF(4.5, 18.5)});
    p.setPen(QPen(QColor(90, 90, 96), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.setBrush(QColor(214, 214, 220));
    p.drawPolygon(QPolygonF({QPointF(12.5, 1.5), QPointF(12.5, 5.5), QPointF(16.5, 5.5)}));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    for (double y : {8.5, 11.5, 14.5})
        p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
}

void DrawOpenGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(226, 178, 64));
    QPainterPath back;
    back.moveTo(1.5, 16.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(7.5, 3.5);
    back.lineTo(9.5, 5.5);
    back.lineTo(16.5, 5.5);
    back.lineTo(16.5, 16.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 216, 110));
    // Drawn after the back so it overlaps it, and it reaches x = 19.5, the right edge of the 20 px
    // grid.
    p.drawPolygon(QPolygonF({QPointF(4.5, 8.5), QPointF(19.5, 8.5), QPointF(16.5, 16.5), QPointF(1.5, 16.5)}));
}

void DrawSaveGlyph(QPainter& p)
{
    p.setPen(QPen(QColor(28, 58, 110), 1));
    p.setBrush(QColor(58, 111, 183));
    QPainterPath body;
    body.moveTo(2.5, 2.5);
    body.lineTo(15.5, 2.5);
    body.lineTo(17.5, 4.5);
    body.lineTo(17.5, 17.5);
    body.lineTo(2.5, 17.5);
    body.closeSubpath();
    p.drawPath(body);
    // With no pen, the inner rectangles below are plain fills on whole-pixel coordinates.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 210, 218));
    p.drawRect(QRectF(6, 3, 8, 5));
    p.setBrush(QColor(58, 111, 183));
    p.drawRect(QRectF(11, 4, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 11, 10, 6));
    p.setBrush(QColor(160, 170, 190));
    p.drawRect(QRectF(6, 13, 8, 1));
    p.drawRect(QRectF(6, 15, 8, 1));
}

// ---- The icon, on a 256 grid ----

constexpr char kIconTop[] = "#3b6fd1";
// These three colours are used both by DrawIcon's brushes and by the SVG placeholders in IconSvg.
constexpr char kIconBottom[] = "#1a3270";
constexpr char kIconCursor[] = "#ffd24a";

}  // namespace

QImage DrawNotebook(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    DrawPaper(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The pencil is painted after the program, so it lies over the text.
    WriteProgram(p);
    DrawPencil(p);
    return image;
}

Animation DrawPhasesAnimation(QSize size, int frameCount)
{
    Animation animation;
    animation.palette = AnimationPalette();
    for (int frame = 0; frame < frameCount; ++frame)
        animation.frames << DrawPhasesFrame(size, frame, frameCount)
                                .convertToFormat(QImage::Format_Indexed8, animation.palette, Qt::ThresholdDither);
    return animation;
}

QImage DrawGlyph(Glyph glyph, int scale)
{
    // The image is 20·scale pixels square and starts transparent; the painter is scaled so each
    // glyph is drawn in 20-unit coordinates.
    QImage image(20 * scale, 20 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    switch (glyph) {
    case Glyph::New: DrawNewGlyph(p); break;
    case Glyph::Open: DrawOpenGlyph(p); break;
    case Glyph::Save: DrawSaveGlyph(p); break;
    }
    return image;
}

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the icon is drawn in 256-unit coordinates, matching the SVG viewBox, for any
    // output size.
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient background(0, 16, 0, 240);
    background.setColorAt(0, QColor(kIconTop));
    background.setColorAt(1, QColor(kIconBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 44, 44);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(86, 96), 18, 18);  // ":=", the assignment
    p.drawEllipse(QPointF(86, 156), 18, 18);
    p.drawRoundedRect(QRectF(122, 98, 76, 22), 11, 11);
    p.drawRoundedRect(QRectF(122, 134, 76, 22), 11, 11);
    p.setBrush(QColor(kIconCursor));
    p.drawRoundedRect(QRectF(68, 194, 130, 18), 9, 9);
    return image;
}

QByteArray IconSvg()
{
    static const char svg[] = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="background" x1="0" y1="16" x2="0" y2="240" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="%1"/>
      <stop offset="1" stop-color="%2"/>
    </linearGradient>
  </defs>
  <rect x="16" y="16" width="224" height="224" rx="44" fill="url(#background)"/>
  <g fill="#ffffff">
    <circle cx="86" cy="96" r="18"/>
    <circle cx="86" cy="156" r="18"/>
    <rect x="122" y="98" width="76" height="22" rx="11"/>
    <rect x="122" y="134" width="76" height="22" rx="11"/>
  </g>
  <rect x="68" y="194" width="130" height="18" rx="9" fill="%3"/>
</svg>
)svg";
    // The multi-argument QString::arg replaces %1, %2 and %3 in order with the top, bottom and
    // cursor colours.
    return QString::fromLatin1(svg).arg(kIconTop, kIconBottom, kIconCursor).toUtf8();
}
