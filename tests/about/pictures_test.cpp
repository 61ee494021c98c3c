// The pictures in the resources and what minipas_pictures offers the other
// windows: the glyphs, the window icon, the saving window's photograph, and
// the Qt side of the JPEG module.

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>

#include "JpegImage.h"
#include "Pictures.h"

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void resourcesHaveTheirSizes_data();
    void resourcesHaveTheirSizes();
    void glyphsHaveHighDpiTwins();
    void animationLoopsForEver();
    void windowIconHasEverySize();
    void savePhotoIsDecodedByOurModule();
    void jpegToImageAgreesWithQtsReader_data();
    void jpegToImageAgreesWithQtsReader();
    void damagedJpegGivesNullImageAndWarning();
};

void PicturesTest::resourcesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // One row per picture, plus one per entry of kIconSizes with its name built from the size,
    // e.g. 16 gives ":/pictures/icon-16.png".
    QTest::newRow("About bitmap") << Pictures::kAboutBitmap << QByteArray("bmp") << QSize(337, 249);
    QTest::newRow("About JPEG") << Pictures::kAboutJpeg << QByteArray("jpeg") << QSize(300, 310);
    QTest::newRow("animation") << Pictures::kAboutAnimation << QByteArray("gif") << QSize(219, 72);
    QTest::newRow("save photo") << Pictures::kSavePhoto << QByteArray("jpeg") << QSize(338, 450);
    QTest::newRow("new glyph") << Pictures::kNewGlyph << QByteArray("png") << QSize(20, 20);
    QTest::newRow("open glyph") << Pictures::kOpenGlyph << QByteArray("png") << QSize(20, 20);
    QTest::newRow("save glyph") << Pictures::kSaveGlyph << QByteArray("png") << QSize(20, 20);
    for (int size : Pictures::kIconSizes)
        QTest::addRow("icon %d", size) << QStringLiteral(":/pictures/icon-%1.png").arg(size) << QByteArray("png")
                                      << QSize(size, size);
}

// Each picture is really of the kind its name says (not just something Qt
// can read), and of its size.
void PicturesTest::resourcesHaveTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QImageReader reader(path);
    // QImageReader takes the format from the bytes, so a PNG saved under another name would fail
    // here.
    QCOMPARE(reader.format(), format);
    // The size is read from the header without decoding, and read() below then checks that the
    // whole picture decodes.
    QCOMPARE(reader.size(), size);
    QVERIFY(!reader.read().isNull());
}

void PicturesTest::glyphsHaveHighDpiTwins()
{
    for (const char* path : {Pictures::kNewGlyph, Pictures::kOpenGlyph, Pictures::kSaveGlyph}) {
        QString twin = QString::fromLatin1(path);
        twin.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        const QImage image(twin);
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QVERIFY(image.hasAlphaChannel());
        // The bottom-left pixel must be fully transparent.
        QCOMPARE(qAlpha(image.pixel(0, 39)), 0);  // a glyph on a clear ground
    }
}

void PicturesTest::animationLoopsForEver()
{
    QImageReader reader(QString::fromLatin1(Pictures::kAboutAnimation));
    QVERIFY(reader.supportsAnimation());
    // For QImageReader a loop count of -1 means the animation repeats without end.
    QCOMPARE(reader.loopCount(), -1);
    // At least 23 frames, since the About window starts the animation at frame 22.
    QVERIFY(reader.imageCount() >= 23);
    QVERIFY(reader.nextImageDelay() > 0);
}

void PicturesTest::windowIconHasEverySize()
{
    const QIcon icon = WindowIcon();
    QVERIFY(!icon.isNull());
    QList<QSize> sizes;
    for (int size : Pictures::kIconSizes)
        sizes << QSize(size, size);
    // The list must match kIconSizes exactly and in its order, so an extra or missing size fails.
    QCOMPARE(icon.availableSizes(), sizes);
    QCOMPARE(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

void PicturesTest::savePhotoIsDecodedByOurModule()
{
    const QPixmap photo = SavePhoto();
    QCOMPARE(photo.size(), QSize(338, 450));
    QFile file(QString::fromLatin1(Pictures::kSavePhoto));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both sides are converted to RGB32 and compared exactly, so the photo must come from
    // JpegToImage with no other processing.
    QCOMPARE(photo.toImage().convertToFormat(QImage::Format_RGB32),
             JpegToImage(file.readAll()).convertToFormat(QImage::Format_RGB32));
}

void PicturesTest::jpegToImageAgreesWithQtsReader_data()
{
    QTest::addColumn<QString>("path");
    // A 300-wide RGB row is 900 bytes, already a multiple of 4. 338 × 3 = 1014 bytes is not, and
    // QImage rows are 4-byte aligned, so that row grows to 1016. A decoder ignoring the padding
    // would shift every row.
    QTest::newRow("about, rows of 900 bytes") << Pictures::kAboutJpeg;
    QTest::newRow("save photo, rows of 1014 bytes") << Pictures::kSavePhoto;  // padded to 1016 in a QImage
}

// Both go through libjpeg, so they differ at most by the decoder's rounding;
// a row or byte out of place would differ by far more.
void PicturesTest::jpegToImageAgreesWithQtsReader()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage ours = JpegToImage(bytes).convertToFormat(QImage::Format_RGB32);
    // The "jpeg" hint makes Qt's own plugin decode the same bytes.
    const QImage qts = QImage::fromData(bytes, "jpeg").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), qts.size());
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = qts.pixel(x, y);
            worst = qMax(worst, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    // The limit applies to the largest difference in any single channel of any pixel.
    QVERIFY2(worst <= 4, qPrintable(QString::number(worst)));
}

void PicturesTest::damagedJpegGivesNullImageAndWarning()
{
    QFile file(QString::fromLatin1(Pictures::kAboutJpeg));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each ignoreMessage is set before the call that should warn. An expected message that never
    // arrives fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^JPEG: ")));
    QVERIFY(JpegToImage(bytes.left(bytes.size() / 2)).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^JPEG: cannot read")));
    // A resource path that does not exist must give a null pixmap and a "cannot read" warning.
    QVERIFY(LoadJpeg(QStringLiteral(":/pictures/no-such.jpg")).isNull());
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
