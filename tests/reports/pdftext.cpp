#include "pdftext.h"

#include "pageddocument.h"
#include "reportoutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace belvira::test {

namespace {
constexpr double MmPerPoint = 25.4 / 72.0;

QByteArray runPdfToText(const QStringList &arguments, QString *error)
{
    QProcess process;
    process.start("pdftotext", arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = "pdftotext failed: " + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}
} // namespace

PdfText PdfText::render(const PagedDocument &document, const QString &path)
{
    QString error;
    if (!reportoutput::writePdf(document, path, &error)) {
        PdfText failed;
        failed.m_error = error;
        return failed;
    }
    return read(path);
}

PdfText PdfText::read(const QString &path)
{
    PdfText result;
    const QByteArray xml = runPdfToText({ "-bbox", path, "-" }, &result.m_error);
    if (xml.isEmpty())
        return result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"page") {
            result.m_pages.append(QVector<PdfWord>());
        } else if (reader.name() == u"word" && !result.m_pages.isEmpty()) {
            const auto attr = reader.attributes();
            const double x0 = attr.value("xMin").toDouble() * MmPerPoint;
            const double y0 = attr.value("yMin").toDouble() * MmPerPoint;
            const double x1 = attr.value("xMax").toDouble() * MmPerPoint;
            const double y1 = attr.value("yMax").toDouble() * MmPerPoint;
            result.m_pages.last().append(
                { reader.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1)) });
        }
    }
    if (reader.hasError()) {
        result.m_error = reader.errorString();
        return result;
    }
    for (int page = 1; page <= result.m_pages.size(); ++page) {
        const QString text = QString::fromUtf8(runPdfToText(
            { "-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-" },
            &result.m_error));
        QStringList lines;
        for (QString line : text.split('\n')) {
            line = line.simplified();
            if (!line.isEmpty())
                lines.append(line);
        }
        result.m_lines.append(lines);
    }
    result.m_ok = true;
    return result;
}

QStringList PdfText::allLines() const
{
    QStringList all;
    for (const QStringList &page : m_lines)
        all += page;
    return all;
}

PdfWord PdfText::find(int page, const QString &word) const
{
    for (const PdfWord &w : m_pages.value(page)) {
        if (w.text == word)
            return w;
    }
    return {};
}

int PdfText::count(int page, const QString &word) const
{
    int n = 0;
    for (const PdfWord &w : m_pages.value(page))
        n += w.text == word ? 1 : 0;
    return n;
}

} // namespace belvira::test
