#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace belvira {
class PagedDocument;
}

namespace belvira::test {

/** One word as pdftotext -bbox places it, in millimetres from the page's top-left corner. */
struct PdfWord
{
    QString text;
    QRectF box;
};

/** The words of a PDF file, page by page, read back with poppler's pdftotext. */
class PdfText
{
public:
    /** Writes document as PDF to path and reads it back; check ok() before use. */
    static PdfText render(const PagedDocument &document, const QString &path);
    /** Reads an existing PDF file. */
    static PdfText read(const QString &path);

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int pageCount() const { return m_pages.size(); }
    QVector<PdfWord> words(int page) const { return m_pages.value(page); }
    /** The text of a page as lines (pdftotext -layout), blanks squeezed. */
    QStringList lines(int page) const { return m_lines.value(page); }
    QStringList allLines() const;
    /** The first word on page whose text is word, or an empty box when there is none. */
    PdfWord find(int page, const QString &word) const;
    /** How many times word appears on page. */
    int count(int page, const QString &word) const;

private:
    bool m_ok = false;
    QString m_error;
    QVector<QVector<PdfWord>> m_pages;
    QVector<QStringList> m_lines;
};

} // namespace belvira::test
