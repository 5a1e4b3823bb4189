/*
 * Encodes a text as Code 128 with zint once, in the constructor, and keeps only what drawing
 * needs: the bar rectangles, the vector size and the width in modules. paint later scales those
 * rectangles into any target rectangle, so no zint state outlives the constructor. Any failure is
 * stored as m_error with no bars, which is what isValid reports and why paint then draws nothing.
 */
#include "code128.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace belvira {

namespace {
/** The quiet zone Code 128 needs on either side, in module widths. */
constexpr int QuietZone = 10;

// Lets the unique_ptr below call ZBarcode_Delete on every early return as well as at the end.
struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
} // namespace

Code128::Code128(const QString &text)
    : m_text(text)
{
    if (text.isEmpty()) {
        m_error = QStringLiteral("Boş numara barkoda çevrilemez.");
        return;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        m_error = QStringLiteral("Barkod hazırlanamadı.");
        return;
    }
    symbol->symbology = BARCODE_CODE128;
    // UNICODE_MODE matches the UTF-8 bytes produced by toUtf8 below.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0; // the number is printed under the bars by the label itself
    // The quiet zone becomes part of zint's vector width, so m_size and the scaling in paint
    // include it.
    symbol->whitespace_width = QuietZone;
    const QByteArray utf8 = text.toUtf8();
    int result = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), utf8.size());
    // Warnings fall below ZINT_ERROR and still get a vector buffer; only errors skip it.
    if (result < ZINT_ERROR)
        result = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (result >= ZINT_ERROR || !symbol->vector) {
        m_error = QString::fromLatin1(symbol->errtxt);
        if (m_error.isEmpty())
            m_error = QStringLiteral("Barkod hazırlanamadı.");
        return;
    }
    m_size = QSizeF(symbol->vector->width, symbol->vector->height);
    // symbol->width counts modules without the quiet zones, so both are added here: a symbol 68
    // modules wide gives 68 + 2 × 10 = 88.
    m_modules = symbol->width + 2 * QuietZone;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        // Only the bars (foreground); zint marks them with colour -1.
        if (rect->colour == -1)
            m_bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    }
}

void Code128::paint(QPainter &painter, const QRectF &target) const
{
    // Also keeps sx and sy from dividing by a zero width or height.
    if (!isValid() || m_size.isEmpty())
        return;
    // Separate horizontal and vertical factors stretch the bars to the target's own aspect ratio.
    const double sx = target.width() / m_size.width();
    const double sy = target.height() / m_size.height();
    // save and restore keep the pen and brush set here from reaching the caller's later drawing.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &bar : m_bars) {
        painter.drawRect(QRectF(target.left() + bar.left() * sx, target.top() + bar.top() * sy,
            bar.width() * sx, bar.height() * sy));
    }
    painter.restore();
}

} // namespace belvira
