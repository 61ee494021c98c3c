// picture-maker: draws every picture of minipas.
//
//   picture-maker <pictures dir> <data dir>
//
// writes the About window's bitmap, JPEG and animation, the saving window's
// photograph, the button glyphs and the window icons into <pictures dir>,
// and the scalable icon into <data dir>. Every GIF it writes is read back
// through Qt and compared frame by frame before it is kept.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "Drawings.h"
#include "GifWriter.h"
#include "Noise.h"

namespace {

constexpr int kAnimationFrames = 36;

[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "picture-maker: %s\n", qPrintable(message));
    std::exit(1);
}

void Save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        Fail(path + ": " + writer.errorString());
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
}

void SaveBytes(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail(path + ": " + file.errorString());
}

// Reads a GIF back with Qt's own reader and demands the very frames written.
void CheckGif(const QByteArray& gif, const Animation& animation, const QString& what)
{
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    for (int i = 0; i < animation.frames.size(); ++i) {
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        const QImage expected = animation.frames[i].convertToFormat(QImage::Format_RGB32);
        if (read != expected)
            Fail(QStringLiteral("%1: frame %2 does not read back (%3)").arg(what).arg(i).arg(reader.errorString()));
    }
    if (reader.canRead())
        Fail(what + ": more frames than written");
}

// The LZW coder's awkward cases: noise that fills the code table again and
// again, and flat runs that make very long strings.
void CheckGifWriter()
{
    Animation test;
    for (int i = 0; i < 256; ++i)
        test.palette << qRgb(i, 255 - i, (i * 7) & 255);
    Random random(1);
    for (int kind = 0; kind < 3; ++kind) {
        QImage frame(301, 157, QImage::Format_Indexed8);
        frame.setColorTable(test.palette);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.setPixel(x, y, kind == 0 ? int(random.Next() & 255) : kind == 1 ? 7 : (x / 13 + y) & 3);
        test.frames << frame;
    }
    CheckGif(EncodeGif(test.frames, test.palette, 5), test, QStringLiteral("self test"));
}

void MakeGlyphs(const QDir& out)
{
    const struct {
        Glyph glyph;
        const char* name;
    } glyphs[] = {{Glyph::New, "new"}, {Glyph::Open, "open"}, {Glyph::Save, "save"}};
    for (const auto& g : glyphs) {
        Save(DrawGlyph(g.glyph, 1), out.filePath(QString::fromLatin1(g.name) + ".png"), "png");
        Save(DrawGlyph(g.glyph, 2), out.filePath(QString::fromLatin1(g.name) + "@2x.png"), "png");
    }
}

void MakeIcons(const QDir& pictures, const QDir& data)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        Save(DrawIcon(size), pictures.filePath(QStringLiteral("icon-%1.png").arg(size)), "png");
    SaveBytes(IconSvg(), data.filePath(QStringLiteral("org.example.minipas.svg")));
}

void MakeAnimation(const QDir& out)
{
    const Animation animation = DrawPhasesAnimation(QSize(219, 72), kAnimationFrames);
    const QByteArray gif = EncodeGif(animation.frames, animation.palette, animation.delayCs);
    CheckGif(gif, animation, QStringLiteral("phases.gif"));
    SaveBytes(gif, out.filePath(QStringLiteral("phases.gif")));
    std::printf("%s 219x72, %d frames\n", qPrintable(out.filePath(QStringLiteral("phases.gif"))), kAnimationFrames);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need a GUI application
    if (argc != 3)
        Fail(QStringLiteral("usage: picture-maker <pictures dir> <data dir>"));
    const QDir pictures(QString::fromLocal8Bit(argv[1]));
    const QDir data(QString::fromLocal8Bit(argv[2]));
    CheckGifWriter();
    Save(DrawNotebook(QSize(337, 249)), pictures.filePath(QStringLiteral("about.bmp")), "bmp");
    Save(RenderSunset(QSize(300, 310)), pictures.filePath(QStringLiteral("about.jpg")), "jpeg", 88);
    Save(RenderNightLake(QSize(338, 450)), pictures.filePath(QStringLiteral("savephoto.jpg")), "jpeg", 88);
    MakeAnimation(pictures);
    MakeGlyphs(pictures);
    MakeIcons(pictures, data);
    return 0;
}
