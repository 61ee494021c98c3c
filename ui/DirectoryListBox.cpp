#include "DirectoryListBox.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 16;
constexpr int kIndent = 8;  // pixels per level of the drawn tree

// Shifts every row right by its depth, so the list reads like a tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.adjust(kIndent * index.data(TDirectoryListBox::kDepthRole).toInt(), 0, 0, 0);
    }
};

}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &TDirectoryListBox::OpenRow);

    SetDirectory(QDir::currentPath());
}

QString TDirectoryListBox::Directory() const
{
    return directory;
}

void TDirectoryListBox::SetDirectory(const QString& folder)
{
    directory = QDir::cleanPath(QDir(folder).absolutePath());  // "/" stays "/", "/a/b/" becomes "/a/b"
    Refill();
    emit directoryChanged(directory);
}

void TDirectoryListBox::Refill()
{
    clear();
    const QStringList names = directory.split(u'/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    AddRow(path, path, 0, true);
    for (int depth = 1; depth <= names.size(); ++depth) {
        path = QDir(path).filePath(names[depth - 1]);
        AddRow(path, names[depth - 1], depth, true);
    }
    setCurrentRow(count() - 1);  // the current folder

    const QDir current(directory);
    const QStringList subfolders =
        current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);  // hidden ones left out
    for (const QString& name : subfolders)
        AddRow(current.filePath(name), name, names.size() + 1, false);
}

void TDirectoryListBox::AddRow(const QString& path, const QString& name, int depth, bool onPath)
{
    auto* item = new QListWidgetItem(name, this);
    item->setData(kPathRole, path);
    item->setData(kDepthRole, depth);
    item->setIcon(style()->standardIcon(onPath ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    item->setSizeHint(QSize(0, kRowHeight));
}

void TDirectoryListBox::OpenRow(QListWidgetItem* item)
{
    if (item != nullptr)
        SetDirectory(item->data(kPathRole).toString());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenRow(currentItem());
        return;  // taken here, so the window never sees this Enter
    }
    QListWidget::keyPressEvent(event);
}
