/*
 * Builds one overdue letter per member from a loans dataset and paints the letters as A4 pages.
 * overdueLetters() scans every row, keeps loans due on or before today, and groups them by member
 * number into letters. It then reorders the letters by numeric member number and sorts each
 * letter's books by due date. The OverdueLetterDocument constructor splits every letter into page
 * parts of at most BooksPerPage books. paintPage() looks up a part and draws the header, the body
 * paragraph on a letter's first page, the book table and, on its last page, the closing and
 * signature, placing everything in millimetres through LetterPainter.
 */
#include "overdueletters.h"

#include "dataset.h"

#include <QFontMetricsF>
#include <QMap>
#include <QPaintDevice>
#include <QPainter>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString kBody = u"Sınıf kitaplığımızdan ödünç aldığın aşağıdaki kitapların iade tarihi "
                      u"geldi ya da geçti. Arkadaşlarının da okuyabilmesi için bu kitapları en "
                      u"kısa zamanda kitaplığa geri getirmeni rica ederiz. Kitabı bulamıyorsan "
                      u"ya da bir sorun varsa lütfen öğretmenine haber ver."_s;
const QString kClosing = u"Anlayışın için teşekkür eder, iyi okumalar dileriz."_s;

// Zero or fewer days gives the fixed word; a positive count is formatted into the text, so 3 gives
// "3 gün".
QString lateText(int days)
{
    return days <= 0 ? u"bugün"_s : u"%1 gün"_s.arg(days);
}

/** Millimetres to device units and the fonts of a letter. */
class LetterPainter
{
public:
    // The factor comes from the horizontal logical DPI alone and is used for both axes; at 96 dpi
    // it is about 3.78 units per mm.
    explicit LetterPainter(QPainter &painter)
        : m_painter(painter)
        , m_unitsPerMm(painter.device()->logicalDpiX() / 25.4)
    {
    }

    // All four values are scaled by the same factor, so rect(0, 9, 170, 6) at 3.78 units per mm
    // spans about 643 by 23 units.
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(
            left * m_unitsPerMm, top * m_unitsPerMm, width * m_unitsPerMm, height * m_unitsPerMm);
    }

    // Each call builds a fresh font of the document's family, so bold from an earlier call never
    // carries over into a later plain one.
    void setFont(double points, bool bold = false)
    {
        QFont font(PagedDocument::fontFamily());
        font.setPointSizeF(points);
        font.setBold(bold);
        m_painter.setFont(font);
    }

    /** Text on one line, cut with an ellipsis when it is wider than the box. */
    void line(const QRectF &box, const QString &text, Qt::Alignment alignment)
    {
        // The metrics are taken for the paint device, so the elision width is measured at the
        // printer's resolution rather than the screen's.
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        m_painter.drawText(box, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(text, Qt::ElideRight, box.width()));
    }

    /** Wrapped text from top; returns the height used in mm. */
    double paragraph(double left, double top, double width, const QString &text)
    {
        // The 80 mm box only bounds where the text is drawn; the height returned comes from the
        // bounding rectangle that drawText() reports in used.
        const QRectF box = rect(left, top, width, 80);
        QRectF used;
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        // The height is converted back to millimetres so callers can add it straight to their
        // millimetre cursor.
        return used.height() / m_unitsPerMm;
    }

    void hline(double left, double top, double width)
    {
        m_painter.drawLine(QPointF(left * m_unitsPerMm, top * m_unitsPerMm),
            QPointF((left + width) * m_unitsPerMm, top * m_unitsPerMm));
    }

private:
    QPainter &m_painter;
    double m_unitsPerMm;
};
} // namespace

// Returns an empty list for a closed dataset or one without the member-number or due-date column;
// missing name, inventory or title columns only leave those strings empty.
QVector<OverdueLetter> overdueLetters(const Dataset &loans, const QDate &today)
{
    QVector<OverdueLetter> letters;
    if (!loans.isActive())
        return letters;
    const int number = loans.fieldIndex(u"OgrenciNo"_s);
    const int name = loans.fieldIndex(u"OgrenciAdi"_s);
    const int due = loans.fieldIndex(u"VTarih"_s);
    const int inventory = loans.fieldIndex(u"DemirbasNo"_s);
    const int title = loans.fieldIndex(u"KitapAdi"_s);
    if (number < 0 || due < 0)
        return letters;
    // Keyed by the number as a number, so that 9 comes before 10.
    QMap<qlonglong, int> byMember;
    for (int row = 0; row < loans.recordCount(); ++row) {
        const QDate dueDate = loans.valueAt(row, due).toDate();
        // Rows with no valid due date or a due date after today are skipped; a loan due today is
        // kept with daysLate 0.
        if (!dueDate.isValid() || dueDate > today)
            continue;
        const QVariant member = loans.valueAt(row, number);
        // Numbers that read as the same integer, such as "007" and "7", share one key and one
        // letter.
        const qlonglong key = member.toLongLong();
        auto found = byMember.constFind(key);
        // The first row of a member creates the letter, so the printed number and name come from
        // that row.
        if (found == byMember.constEnd()) {
            OverdueLetter letter;
            letter.memberNumber = member.toString();
            letter.memberName = name < 0 ? QString() : loans.valueAt(row, name).toString();
            letters.append(letter);
            found = byMember.insert(key, letters.size() - 1);
        }
        OverdueBook book;
        book.inventoryNumber = inventory < 0 ? QString() : loans.valueAt(row, inventory).toString();
        book.title = title < 0 ? QString() : loans.valueAt(row, title).toString();
        book.due = dueDate;
        // Because dueDate is never after today, this is zero or more; due 1 March and today 4
        // March give 3.
        book.daysLate = int(dueDate.daysTo(today));
        letters[found.value()].books.append(book);
    }
    QVector<OverdueLetter> ordered;
    ordered.reserve(letters.size());
    // The letters were appended in first-seen row order; walking the map yields their indexes in
    // ascending key order, which becomes the output order.
    for (int index : std::as_const(byMember))
        ordered.append(letters.at(index));
    for (OverdueLetter &letter : ordered) {
        // A stable sort keeps books with the same due date in dataset row order.
        std::stable_sort(letter.books.begin(), letter.books.end(),
            [](const OverdueBook &a, const OverdueBook &b) { return a.due < b.due; });
    }
    return ordered;
}

OverdueLetterDocument::OverdueLetterDocument(
    QVector<OverdueLetter> letters, School school, const QDate &date)
    : PagedDocument(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter))
    , m_letters(std::move(letters))
    , m_school(std::move(school))
    , m_date(date)
{
    // A letter gets ceil(books / 18) parts, and at least one part even with no books. For example,
    // 40 books give parts starting at 0, 18 and 36, and only the part at 36 is last because 36 +
    // 18 >= 40.
    for (int letter = 0; letter < m_letters.size(); ++letter) {
        const int books = m_letters.at(letter).books.size();
        for (int first = 0; first < std::max(1, books); first += BooksPerPage)
            m_pages.append({ letter, first, first + BooksPerPage >= books });
    }
}

int OverdueLetterDocument::pageCount() const
{
    // With no letters this still reports one page, which paintPage() leaves blank through its
    // range check.
    return std::max(1, int(m_pages.size()));
}

QString OverdueLetterDocument::documentTitle() const
{
    return u"Gecikme Mektupları"_s;
}

QString OverdueLetterDocument::fileName() const
{
    return u"Gecikme Mektupları"_s;
}

void OverdueLetterDocument::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= m_pages.size())
        return;
    const PagePart part = m_pages.at(page);
    const OverdueLetter &letter = m_letters.at(part.letter);
    // On A4 with 20 mm side margins this is 210 - 40 = 170 mm.
    const double width = pageLayout().paintRect(QPageLayout::Millimeter).width();
    LetterPainter p(painter);
    // The pen and font changes are saved and restored so they do not leak to the caller's painter.
    painter.save();
    painter.setPen(Qt::black);

    p.setFont(14, true);
    p.line(p.rect(0, 0, width, 8), m_school.name, Qt::AlignHCenter);
    p.setFont(11);
    p.line(p.rect(0, 9, width, 6), u"Sınıf Kitaplığı · %1"_s.arg(m_school.className),
        Qt::AlignHCenter);
    p.line(p.rect(0, 18, width, 6), m_date.toString(u"dd.MM.yyyy"_s), Qt::AlignRight);
    p.hline(0, 25, width);

    p.setFont(13, true);
    // Continuation parts get the "(devamı)" title, and the body paragraph below is drawn only on a
    // letter's first part.
    p.line(p.rect(0, 32, width, 8),
        part.firstBook == 0 ? u"KİTAP İADE HATIRLATMASI"_s : u"KİTAP İADE HATIRLATMASI (devamı)"_s,
        Qt::AlignHCenter);
    p.setFont(11);
    p.line(p.rect(0, 46, width, 6), u"Sevgili %1,"_s.arg(letter.memberName), Qt::AlignLeft);
    p.line(p.rect(0, 52, width, 6), u"Üye No: %1"_s.arg(letter.memberNumber), Qt::AlignLeft);
    // top is a running millimetre cursor that each block below advances.
    double top = 62;
    if (part.firstBook == 0)
        top += p.paragraph(0, top, width, kBody) + 6;

    // The books: inventory number, title, due date, days late.
    const double columns[] = { 0, 22, 120, 146 };
    // The last column takes whatever width is left: 170 - 146 = 24 mm on A4.
    const double widths[] = { 20, 96, 24, width - 146 };
    p.setFont(10, true);
    const QString captions[] = { u"D.Baş No"_s, u"Kitap Adı"_s, u"İade Tarihi"_s, u"Gecikme"_s };
    for (int c = 0; c < 4; ++c)
        p.line(p.rect(columns[c], top, widths[c], 6), captions[c], Qt::AlignLeft);
    p.hline(0, top + 6.5, width);
    top += 8;
    p.setFont(10);
    // The end is clamped to the book count, so the part starting at 36 of 40 books lists books 36
    // to 39.
    const int end = std::min(int(letter.books.size()), part.firstBook + BooksPerPage);
    for (int b = part.firstBook; b < end; ++b) {
        const OverdueBook &book = letter.books.at(b);
        const QString cells[] = { book.inventoryNumber, book.title,
            book.due.toString(u"dd.MM.yyyy"_s), lateText(book.daysLate) };
        for (int c = 0; c < 4; ++c)
            p.line(p.rect(columns[c], top, widths[c], 6), cells[c], Qt::AlignLeft);
        // Rows are 6.5 mm apart, so a full part of 18 books takes 117 mm.
        top += 6.5;
    }
    p.hline(0, top + 0.5, width);

    // Only a letter's last part gets the closing paragraph; the librarian's name line is skipped
    // when empty, but the role line is drawn either way.
    if (part.last) {
        top += 8;
        p.setFont(11);
        top += p.paragraph(0, top, width, kClosing) + 14;
        if (!m_school.librarian.isEmpty()) {
            p.line(p.rect(width - 80, top, 80, 6), m_school.librarian, Qt::AlignHCenter);
            top += 6;
        }
        p.setFont(9);
        p.line(p.rect(width - 80, top, 80, 5), u"Sınıf Kitaplığı Sorumlusu"_s, Qt::AlignHCenter);
    }
    painter.restore();
}

} // namespace belvira
