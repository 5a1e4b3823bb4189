/*
 * Prints a paged document on any Qt paged device and names the font family all its text uses.
 * print clamps the asked range to the document's pages, paints each page through paintPage and
 * lets the progress callback stop it part way.
 */
#include "pageddocument.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace belvira {

bool PagedDocument::print(
    QPagedPaintDevice &device, int fromPage, int toPage, const Progress &progress) const
{
    device.setPageLayout(m_layout);
    // A toPage of 0 or below prints to the end; toPage 9 on a 5-page document stops at 5.
    const int last = toPage <= 0 ? pageCount() : std::min(toPage, pageCount());
    const int first = std::max(1, fromPage);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        // begin() already opened the first page, so newPage is called only between pages.
        if (page > first)
            device.newPage();
        paintPage(painter, page - 1);
        if (progress && !progress(page - first + 1, last - first + 1)) {
            // A printer given up on sends nothing; ending it normally would print the rest.
            if (auto *printer = dynamic_cast<QPrinter *>(&device))
                printer->abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

QString PagedDocument::fontFamily()
{
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Arial"))
        ? QStringLiteral("Arial")
        : QStringLiteral("Liberation Sans");
    return family;
}

} // namespace belvira
