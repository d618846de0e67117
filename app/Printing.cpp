/*
 * Draws a pane at the size that fits the printable area, capped in pixels, and paints it centred
 * on the page. The painter is opened first because the page size comes from its viewport.
 */
#include "app/Printing.h"

#include "app/ArboluxView.h"
#include "app/PanePicture.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace quorvell {

bool PrintPane(QPrinter& printer, CArboluxView& pane)
{
    // Also keeps the divisions below from dividing by zero.
    if (pane.width() <= 0 || pane.height() <= 0) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The printable area in the printer's own pixels.
    const QRect page = painter.viewport();
    double factor =
        std::min(double(page.width()) / pane.width(), double(page.height()) / pane.height());
    const double pixels = double(pane.width()) * pane.height() * factor * factor;
    if (pixels > double(kMaxPicturePixels)) {
        // Area grows with the square of factor, hence the root. The 0.999 leaves room for
        // rounding: without it a 500x700 pane on a 5000x7000 page would become 4226x5916, just
        // over 25,000,000 pixels; with it, 4222x5910.
        factor *= std::sqrt(double(kMaxPicturePixels) / pixels) * 0.999;
    }
    const QImage picture = PanePicture(pane, factor);
    if (!picture.isNull()) {
        // Fitted to the page with its aspect kept, whatever resolution it was drawn at.
        const double fit = std::min(double(page.width()) / picture.width(),
                                    double(page.height()) / picture.height());
        const QSizeF size(picture.width() * fit, picture.height() * fit);
        const QRectF target(page.left() + (page.width() - size.width()) / 2.0,
                            page.top() + (page.height() - size.height()) / 2.0, size.width(),
                            size.height());
        painter.drawImage(target, picture);
    }
    return painter.end();
}

} // namespace quorvell
