#pragma once
// The Qt side of the JPEG module: a JPEG file held in memory becomes a
// QImage through DecodeJpeg. A damaged file gives a null QImage and a
// qWarning.

#include <QByteArray>
#include <QImage>
#include <QString>

QImage JpegToImage(const QByteArray& jpeg);

// Reads a file (or a resource path) and decodes it; null on any failure.
QImage LoadJpeg(const QString& path);
