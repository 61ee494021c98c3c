/*
 * Keeps the SVG bytes given to Show, loads them into the renderer and fixes the widget to the
 * renderer's default size, so paintEvent draws one SVG unit per pixel and the positions that left
 * clicks report are in the picture's own coordinates. SaveTo writes either those kept bytes or a
 * PNG rendered from them at the same default size.
 */
#include "SvgPicture.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

SvgPicture::SvgPicture(QWidget* parent) : QWidget(parent), renderer(new QSvgRenderer(this))
{
    setAutoFillBackground(false);
}

void SvgPicture::Show(const std::string& svg)
{
    svg_ = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
    renderer->load(svg_);
    // An SVG that fails to load shrinks the widget to nothing, and paintEvent then draws nothing.
    setFixedSize(renderer->isValid() ? renderer->defaultSize() : QSize(0, 0));
    update();
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (renderer->isValid())
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
}

void SvgPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

QString SvgPicture::SaveTo(const QString& path) const
{
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        QImage image(renderer->defaultSize(), QImage::Format_ARGB32);
        // Parts the SVG leaves transparent come out white in the PNG.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer->render(&painter);
        // The painter is ended so the image is complete before it is written.
        painter.end();
        QImageWriter writer(path, "png");
        return writer.write(image) ? QString() : writer.errorString();
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(svg_) == svg_.size() && file.commit())
        return QString();
    return file.errorString();
}
