/*
 * Takes drags that carry a local file on watched widgets and reports the first such path once a
 * drop finishes. Watch enables drops and installs this object as the filter. eventFilter accepts
 * enter, move and drop events alike, so the copy cursor shows throughout, and LocalFile picks the
 * first local URL.
 */
#include "FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

void FileDrop::Watch(QWidget* widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

QString FileDrop::LocalFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drag = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent are drop events too
    const QString path = LocalFile(drag->mimeData());
    // Not accepted and not filtered, so the widget still handles this drag.
    if (path.isEmpty())
        return false;  // text and the like: the widget's own business
    drag->setDropAction(Qt::CopyAction);  // the file stays where it is
    drag->accept();
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, path] { emit dropped(path); });
    return true;
}
