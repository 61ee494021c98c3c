#pragma once
// A picture the core drew as SVG (picture/), shown at its own size in
// pixels, one SVG pixel a screen pixel, so that the core's coordinates of
// its shapes are the widget's. A click tells where, in those coordinates.
// It saves itself as the SVG it shows or, for a name ending in ".png", as
// a PNG image of it.

#include <QByteArray>
#include <QWidget>

#include <string>

class QSvgRenderer;

class SvgPicture : public QWidget {
    Q_OBJECT

public:
    explicit SvgPicture(QWidget* parent = nullptr);

    // The picture to show, as the core wrote it (UTF-8 SVG).
    void Show(const std::string& svg);
    const QByteArray& Svg() const { return svg_; }
    // Writes the picture to the file: PNG for a ".png" name, SVG for any
    // other. An empty text when it is written, else what went wrong.
    QString SaveTo(const QString& path) const;

signals:
    void Clicked(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QByteArray svg_;
    QSvgRenderer* renderer;
};
