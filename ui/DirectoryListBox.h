#pragma once
// The folder list: the path from "/" down to the current folder, one row per
// folder, then the current folder's subfolders. A double click, or Enter on
// the selected row, opens that row's folder; selecting a row alone does not.
//
// Folders are kept as the file system's own bytes, so that a folder whose
// name is not UTF-8 (one copied from an old Windows disk) is listed and
// reached like any other; such a name is shown read as Windows-1251.

#include <QListWidget>

class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    // Each row's folder, as an absolute path.
    static constexpr int kPathRole = Qt::UserRole;
    // How deep the row sits in the drawn tree: 0 for "/".
    static constexpr int kDepthRole = Qt::UserRole + 1;
    // Each row's folder as the file system's bytes (a QByteArray).
    static constexpr int kNativePathRole = Qt::UserRole + 2;

    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The current folder: "/" for the root, otherwise no "/" at the end.
    QString Directory() const;
    // Makes a folder current and lists it again; a folder that does not
    // exist (any longer) is shown with no subfolders.
    void SetDirectory(const QString& folder);
    // The same in the file system's bytes.
    QByteArray NativeDirectory() const;
    void SetNativeDirectory(const QByteArray& folder);
    // A name as the list shows it.
    static QString DisplayName(const QByteArray& name);

signals:
    void directoryChanged(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refill();
    void AddRow(const QByteArray& path, const QByteArray& name, int depth, bool onPath);
    void OpenRow(QListWidgetItem* item);

    QByteArray directory;
};
