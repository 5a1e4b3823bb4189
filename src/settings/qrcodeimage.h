#pragma once

#include <QImage>
#include <QString>

namespace belvira {

/**
 * text as a QR code (libqrencode, error correction M), black modules on white, each module
 * moduleSize pixels, with the quiet zone of four modules that readers need. A null image when
 * the text cannot be encoded.
 */
QImage qrCodeImage(const QString &text, int moduleSize = 6);

} // namespace belvira
