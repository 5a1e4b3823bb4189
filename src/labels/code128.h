#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace belvira {

/**
 * A Code 128 symbol encoded by zint: its bars as rectangles in zint's own units, quiet zones
 * included, so that it can be drawn as sharp vector shapes at any size on any device.
 */
class Code128
{
public:
    explicit Code128(const QString &text);

    QString text() const { return m_text; }
    /** False when zint refused the text (empty, or letters Code 128 cannot carry). */
    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    /** The symbol's size, quiet zones included. */
    QSizeF size() const { return m_size; }
    const QVector<QRectF> &bars() const { return m_bars; }
    /** The symbol's width in modules (its narrowest bar), quiet zones included. */
    int modules() const { return m_modules; }

    /** Draws the bars stretched over target (in the painter's units), black on what is there. */
    void paint(QPainter &painter, const QRectF &target) const;

private:
    QString m_text;
    QString m_error;
    QSizeF m_size;
    int m_modules = 0;
    QVector<QRectF> m_bars;
};

} // namespace belvira
