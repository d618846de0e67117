/*
 * Turns the bytes of a picture file into a list of colours and one index byte per pixel, and
 * registers that conversion with the picture loader. The signature of Decode has no Qt type in it,
 * and a file that gives no usable image comes back as nullopt.
 */
#include "app/ImageDecoder.h"

#include "render/PictureDecoder.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace quorvell {

namespace {

// The image reduced to a palette of at most 256 colours. Transparent parts are laid on
// white, the panes' background.
std::optional<IndexedImage> Decode(std::span<const std::uint8_t> file)
{
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(file.data()), qsizetype(file.size()));
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        // The painter has to let go of the image before the image is moved away.
        painter.end();
        image = std::move(opaque);
    }
    // An image that already has a palette keeps it undithered.
    const QImage indexed = image.format() == QImage::Format_Indexed8
        ? image
        : image.convertToFormat(QImage::Format_RGB32)
              .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty() || table.size() > 256) {
        return std::nullopt;
    }
    IndexedImage result;
    result.width = indexed.width();
    result.height = indexed.height();
    for (QRgb rgb : table) {
        result.colours.push_back(
            { std::uint8_t(qRed(rgb)), std::uint8_t(qGreen(rgb)), std::uint8_t(qBlue(rgb)) });
    }
    result.pixels.resize(std::size_t(result.width) * std::size_t(result.height));
    for (int y = 0; y < result.height; ++y) {
        // Qt pads its rows to a multiple of four bytes and the result does not: at width 5 a row
        // takes 8 bytes here and 5 there, so rows are copied singly.
        const uchar* row = indexed.constScanLine(y);
        std::copy(row, row + result.width,
                  result.pixels.begin() + std::ptrdiff_t(y) * result.width);
    }
    return result;
}

} // namespace

void RegisterImageDecoder()
{
    SetPictureDecoder(Decode);
}

} // namespace quorvell
