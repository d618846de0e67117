/*
 * Draws panes and the main window at a chosen scale and encodes pictures as PNG. A window picture
 * starts as Qt's own rendering of the widgets; PanePicture then redraws the panes that show, and
 * each result is laid over its place. Sizes are checked before a picture is allocated, and a
 * refused one comes back as a null image, which SavePng answers with false.
 */
#include "app/PanePicture.h"

#include "app/ArboluxDoc.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "platform/DeviceContext.h"

#include <QBuffer>
#include <QMdiArea>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <ostream>

namespace quorvell {

QImage PanePicture(CArboluxView& pane, double factor)
{
    const qint64 w = std::llround(double(pane.width()) * factor);
    const qint64 h = std::llround(double(pane.height()) * factor);
    // Both sides are at least 1 here, so a product within the limit also keeps each side in int's
    // range for the casts below.
    if (w <= 0 || h <= 0 || w * h > kMaxPicturePixels) {
        return {};
    }
    DeviceContext dc(int(w), int(h), Rgb(255, 255, 255));
    pane.viewer.DrawScaled(dc, factor);
    const std::span<const Colour> pixels = dc.Pixels();
    // 0x00BBGGRR in memory is the bytes R, G, B, 0: Qt's RGBX8888. Copied, since the
    // device context goes.
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), int(w), int(h), qsizetype(w) * 4,
                  QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage WindowPicture(CMainFrame& main, int scale)
{
    const QSize size = main.size() * scale;
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels) {
        return {};
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    main.render(&painter);
    // Pane pictures already have their final size; the scale left on would enlarge them twice.
    painter.resetTransform();
    for (QMdiSubWindow* window : main.MdiArea()->subWindowList()) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        if (frame == nullptr || !frame->isVisible() || frame->isMinimized()) {
            continue;
        }
        for (int row = 0; row < frame->PaneCount(); ++row) {
            CArboluxView* pane = frame->Pane(row);
            const QRegion visible = pane->visibleRegion();
            if (!pane->isVisible() || visible.isEmpty()) {
                continue;
            }
            const QImage drawn = PanePicture(*pane, scale);
            // What main.render drew for this pane then stays.
            if (drawn.isNull()) {
                continue;
            }
            const QPoint at = pane->mapTo(&main, QPoint(0, 0));
            QRegion clip;
            for (const QRect& rect : visible) {
                // At scale 2, a rect at (10, 5) of 30 by 20 in a pane at (100, 50) clips to (220,
                // 110), 60 by 40.
                clip += QRect((rect.topLeft() + at) * scale, rect.size() * scale);
            }
            painter.setClipRegion(clip);
            painter.drawImage(at * scale, drawn);
        }
    }
    painter.end();
    return picture;
}

bool SavePng(const QImage& picture, std::ostream& out)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoded in memory first, so a failure here leaves out untouched.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return false;
    }
    out.write(bytes.constData(), bytes.size());
    return bool(out);
}

} // namespace quorvell
