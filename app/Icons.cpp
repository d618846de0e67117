/*
 * Paints the program's icons in code instead of loading image files. The application and document
 * icons share one drawing, made at 16 and 32 pixels, the latter icon with a white sheet behind it.
 * Toolbar buttons are 16 by 15 pixel drawings chosen by command id. Each call paints anew and
 * nothing is cached.
 */
#include "app/Icons.h"

#include "app/Resources.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace quorvell {

namespace {

// Three small signs joined like a pedigree: two parents above, a child below, each
// in a surname colour, on a transparent square of `size` pixels.
QPixmap TreePixmap(int size, bool document)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Coordinates below are on a grid of 32 units: u is 0.5 at 16 pixels and 1 at 32.
    const double u = size / 32.0;
    if (document) {
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1 * u, 1 * u, 30 * u - 1, 30 * u - 1));
    }
    // Half a pixel would be the width at size 16, so the line is held at 1 pixel or more.
    painter.setPen(QPen(QColor(60, 60, 60), std::max(1.0, u)));
    // The joining lines come before the signs, which then cover their upper ends: (9, 11) lies
    // inside the first sign, which spans 3 to 15 across and 4 to 12 down. Both lines meet at (16,
    // 19), the middle of the child's top edge.
    painter.drawLine(QPointF(9 * u, 11 * u), QPointF(16 * u, 19 * u));
    painter.drawLine(QPointF(23 * u, 11 * u), QPointF(16 * u, 19 * u));
    const struct {
        double x, y;
        QColor colour;
    } signs[] = {
        { 3, 4, QColor(230, 120, 90) },
        { 17, 4, QColor(110, 170, 230) },
        { 10, 19, QColor(230, 120, 90) },
    };
    for (const auto& sign : signs) {
        painter.setBrush(sign.colour);
        painter.setPen(QPen(Qt::black, 1));
        // At size 16 the child's sign lands at (5, 9.5) and measures 6 by 4 pixels.
        painter.drawRect(QRectF(sign.x * u, sign.y * u, 12 * u, 8 * u));
        painter.setPen(QPen(Qt::black, 1));
        // A stroke at half height stands for the writing; on the first sign it runs from x 5 to 12
        // at y 8.
        painter.drawLine(QPointF((sign.x + 2) * u, (sign.y + 4) * u),
                         QPointF((sign.x + 9) * u, (sign.y + 4) * u));
    }
    return pixmap;
}

QPixmap AboutButton()
{
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 160 degrees on the left and sweeps 250 clockwise to -90, the bottom, where the
    // stem of the question mark continues.
    painter.drawArc(QRect(4, 1, 7, 6), 160 * 16, -250 * 16);
    painter.drawLine(QPoint(8, 7), QPoint(8, 9));
    painter.drawPoint(QPoint(8, 12));
    return pixmap;
}

QPixmap PrintButton()
{
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The order matters: the body is painted over the lower edge of this sheet, and the printed
    // page over the body.
    painter.drawRect(QRect(4, 1, 7, 5)); // paper going in
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(QRect(1, 6, 13, 5)); // the printer's body
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(4, 10, 7, 3)); // the printed page
    painter.setPen(QColor(0, 160, 0));
    painter.drawPoint(QPoint(12, 8));
    return pixmap;
}

// A green arrow across the button, pointing left (Back) or right (Forward).
QPixmap ArrowButton(bool left)
{
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!left) {
        // Maps x to 16 - x, so the tip at 1.5 moves to 14.5 and one set of points serves both
        // directions.
        painter.translate(16, 0);
        painter.scale(-1, 1);
    }
    const QPointF arrow[] = { QPointF(1.5, 7.5), QPointF(8, 1.5), QPointF(8, 5),   QPointF(14.5, 5),
                              QPointF(14.5, 10), QPointF(8, 10),  QPointF(8, 13.5) };
    painter.setPen(QPen(QColor(0, 90, 0), 1));
    painter.setBrush(QColor(40, 160, 60));
    painter.drawPolygon(arrow, 7);
    return pixmap;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    // Both sizes are supplied so that Qt can pick the closer one instead of scaling a single
    // drawing.
    icon.addPixmap(TreePixmap(16, false));
    icon.addPixmap(TreePixmap(32, false));
    return icon;
}

QIcon DocumentIcon()
{
    QIcon icon;
    icon.addPixmap(TreePixmap(16, true));
    icon.addPixmap(TreePixmap(32, true));
    return icon;
}

QIcon ToolbarIcon(int commandId)
{
    switch (commandId) {
    case kCmdAbout:
        return QIcon(AboutButton());
    case kCmdPrint:
        return QIcon(PrintButton());
    case kCmdBack:
        return QIcon(ArrowButton(true));
    case kCmdForward:
        return QIcon(ArrowButton(false));
    default:
        // Other commands get a null icon, which callers can recognise with isNull.
        return QIcon();
    }
}

} // namespace quorvell
