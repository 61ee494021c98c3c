/*
 * Lists each mounted volume's root path and selects the volume holding the process's current
 * folder.
 */
#include "DriveComboBox.h"

#include <QDir>
#include <QStorageInfo>

TDriveComboBox::TDriveComboBox(QWidget* parent)
    : QComboBox(parent)
{
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        addItem(volume.rootPath());
    const int current = findText(QStorageInfo(QDir::currentPath()).rootPath());
    // findText gives -1 when that root is not listed; the first item then stays current.
    if (current >= 0)
        setCurrentIndex(current);
}

QString TDriveComboBox::Drive() const
{
    return currentText();
}
