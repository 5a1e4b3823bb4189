#pragma once

// Reading printed barcodes back as a scanner would: a page painted at 300 dpi, then Debian's
// zbarimg (zbar-tools) decodes every Code 128 symbol on it.
#include "pageddocument.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>

namespace belvira::test {

/** A page as a white image at dpi, painted as the printer would. */
inline QImage renderPage(const PagedDocument &document, int page, int dpi = 300)
{
    const QSizeF paper = document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    QImage image(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi),
        QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF printable = document.pageLayout().paintRect(QPageLayout::Millimeter);
    painter.translate(printable.left() / 25.4 * dpi, printable.top() / 25.4 * dpi);
    document.paintPage(painter, page);
    painter.end();
    return image;
}

/** What zbarimg reads from image (saved in folder), one symbol per entry, sorted. */
inline QStringList scanBarcodes(const QImage &image, const QString &folder)
{
    const QString path = folder + QStringLiteral("/page.png");
    if (!image.save(path))
        return { QStringLiteral("(image not saved)") };
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
            QStringLiteral("-Scode128.enable"), path });
    if (!zbar.waitForFinished(60000))
        return { QStringLiteral("(zbarimg did not finish)") };
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.sort();
    return found;
}

} // namespace belvira::test
