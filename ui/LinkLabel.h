#pragma once
// A label that reports a left click released over it, for link texts.

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
