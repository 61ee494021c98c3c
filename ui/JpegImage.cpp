/*
 * Wraps DecodeJpeg for Qt. LoadJpeg reads a file into a byte array, and JpegToImage decodes it and
 * copies the packed RGB rows into a QImage, with decoder warnings sent to qWarning.
 */
#include "JpegImage.h"

#include <QFile>
#include <QtDebug>

#include <cstring>

#include "JpegDecoder.h"

namespace {

void WarnThroughQt(const std::string& message)
{
    qWarning("JPEG: %s", message.c_str());
}

}  // namespace

QImage JpegToImage(const QByteArray& jpeg)
{
    const DecodedImage decoded = DecodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                            static_cast<std::size_t>(jpeg.size()), WarnThroughQt);
    if (decoded.empty())
        return {};
    QImage image(decoded.width, decoded.height, QImage::Format_RGB888);
    const std::size_t rowBytes = std::size_t(decoded.width) * 3;
    // A width of 5 gives 15 pixel bytes per row against a 16-byte scan line, so a single block
    // copy would shear the picture.
    for (int y = 0; y < decoded.height; ++y)  // QImage rows are padded to 4 bytes
        std::memcpy(image.scanLine(y), decoded.rgb.data() + rowBytes * y, rowBytes);
    return image;
}

QImage LoadJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("JPEG: cannot read %s", qPrintable(path));
        return {};
    }
    return JpegToImage(file.readAll());
}
