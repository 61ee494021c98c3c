#include "DirectoryListBox.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QStringDecoder>
#include <QStyle>
#include <QStyledItemDelegate>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "codepage.h"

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

// "/a/b" and "c" give "/a/b/c"; "/" and "c" give "/c".
QByteArray Join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The folder's subfolders (links to folders among them), hidden ones left
// out, in the order of their shown names whatever the letter case.
QList<QByteArray> Subfolders(const QByteArray& folder)
{
    QList<QByteArray> names;
    DIR* dir = opendir(folder.constData());
    if (dir == nullptr)
        return names;  // gone, or not to be read: no subfolders shown
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || entry->d_type == DT_REG)
            continue;
        struct stat status {};  // a link, or a file system that does not tell the kind
        if (entry->d_type == DT_DIR || (stat(Join(folder, name).constData(), &status) == 0 && S_ISDIR(status.st_mode)))
            names << name;
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return TDirectoryListBox::DisplayName(a).compare(TDirectoryListBox::DisplayName(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

}  // namespace

QString TDirectoryListBox::DisplayName(const QByteArray& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(name);
    if (!utf8.hasError())
        return text;
    return QString::fromStdString(minipas::ToUtf8(name.toStdString()));  // an old Windows name
}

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
    return QFile::decodeName(directory);
}

void TDirectoryListBox::SetDirectory(const QString& folder)
{
    SetNativeDirectory(QFile::encodeName(QDir(folder).absolutePath()));
}

QByteArray TDirectoryListBox::NativeDirectory() const
{
    return directory;
}

// "/" stays "/", "/a//b/" becomes "/a/b"; ".." goes up a level.
void TDirectoryListBox::SetNativeDirectory(const QByteArray& folder)
{
    QList<QByteArray> names;
    for (const QByteArray& name : folder.split('/')) {
        if (name == "..") {
            if (!names.isEmpty())
                names.removeLast();
        } else if (!name.isEmpty() && name != ".") {
            names << name;
        }
    }
    directory = '/' + names.join('/');
    Refill();
    emit directoryChanged(Directory());
}

void TDirectoryListBox::Refill()
{
    clear();
    QList<QByteArray> names = directory.split('/');
    names.removeAll(QByteArray());
    QByteArray path = "/";
    AddRow(path, path, 0, true);
    for (int depth = 1; depth <= names.size(); ++depth) {
        path = Join(path, names[depth - 1]);
        AddRow(path, names[depth - 1], depth, true);
    }
    setCurrentRow(count() - 1);  // the current folder

    for (const QByteArray& name : Subfolders(directory))
        AddRow(Join(directory, name), name, names.size() + 1, false);
}

void TDirectoryListBox::AddRow(const QByteArray& path, const QByteArray& name, int depth, bool onPath)
{
    auto* item = new QListWidgetItem(path == "/" ? QStringLiteral("/") : DisplayName(name), this);
    item->setData(kPathRole, QFile::decodeName(path));
    item->setData(kNativePathRole, path);
    item->setData(kDepthRole, depth);
    item->setIcon(style()->standardIcon(onPath ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    item->setSizeHint(QSize(0, kRowHeight));
}

void TDirectoryListBox::OpenRow(QListWidgetItem* item)
{
    if (item != nullptr)
        SetNativeDirectory(item->data(kNativePathRole).toByteArray());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenRow(currentItem());
        return;  // taken here, so the window never sees this Enter
    }
    QListWidget::keyPressEvent(event);
}
