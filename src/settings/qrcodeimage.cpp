/*
 * Encodes text as UTF-8 in libqrencode's 8-bit mode and paints each dark module as a moduleSize
 * square on a white image framed by a four-module margin.
 */
#include "qrcodeimage.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace belvira {

QImage qrCodeImage(const QString &text, int moduleSize)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest version that fits; the unique_ptr frees the
    // code on every return path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || moduleSize < 1)
        return {};
    constexpr int quietZone = 4;
    const int width = code->width;
    // For a 21-module code and moduleSize 6: (21 + 8) × 6 = 174 pixels a side.
    const int side = (width + 2 * quietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lowest bit of each byte of the matrix is the module: 1 dark, 0 light.
            if (code->data[y * width + x] & 1)
                painter.fillRect((x + quietZone) * moduleSize, (y + quietZone) * moduleSize,
                    moduleSize, moduleSize, Qt::black);
        }
    }
    return image;
}

} // namespace belvira
