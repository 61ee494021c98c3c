#pragma once
// The drive list: the mounted file systems, the one holding the process's
// current folder chosen at start. The saving window binds it to nothing.

#include <QComboBox>

class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The mount point of the chosen file system.
    QString Drive() const;
};
