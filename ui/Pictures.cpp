/*
 * Builds the saving window's photograph and the multi-size window icon from the resources that
 * Pictures.h names.
 */
#include "Pictures.h"

#include <QString>

#include "JpegImage.h"

QPixmap SavePhoto()
{
    return QPixmap::fromImage(LoadJpeg(QString::fromLatin1(Pictures::kSavePhoto)));
}

QIcon WindowIcon()
{
    QIcon icon;
    // Each size gets its own PNG, so the icon can draw a picture made for that size instead of
    // scaling one.
    for (int size : Pictures::kIconSizes)
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}
