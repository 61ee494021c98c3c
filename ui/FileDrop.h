#pragma once
// Files dropped on widgets: a drag that carries a local file (from a file
// manager) is taken by the watched widget, and the first such file is
// reported once the drop is over; any other drag, text or a web address,
// goes on to the widget as before, so text still drops into an editor.

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

class FileDrop : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // For an editor, watch its viewport: that is where drags arrive.
    void Watch(QWidget* widget);

signals:
    // After the drop event has returned, so that a message box shown in
    // answer does not hold up the program the file came from.
    void dropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString LocalFile(const QMimeData* data);  // empty when there is none
};
