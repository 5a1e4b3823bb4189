/*
 * Carries out lending, returns and archive moves on LibraryData's shared datasets through
 * moveBook(), and builds the confirmation texts and the due-loans filter. After each move, the
 * affected dataset is reopened so it shows the store's rows in its own order. takeBack() hands its
 * reading-record write to moveBook() as the inner step, so that write joins the same transaction.
 * The loans filter is switched by replacing QOdunc's SQL, and it is detected by comparing that SQL
 * with the same constant.
 */
#include "circulation.h"

#include "bookmove.h"
#include "dataset.h"
#include "librarydata.h"

namespace belvira::circulation {

namespace {
QString quotedTitle(const QString &title)
{
    QString inner = title;
    // Embedded single quotes are doubled, so O'Neil becomes 'O''Neil'.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// showsLoansDueBy() compares against this exact list, so the filter must be set from this
// constant.
const QStringList kDueFilterSql = { QStringLiteral("select * from Odunc"),
    QStringLiteral("where VTarih<=:tarih1"), QStringLiteral("Order By VTarih") };
} // namespace

QString lendQuestion(const QString &bookTitle, const QString &memberName)
{
    return quotedTitle(bookTitle) + QStringLiteral(" adlı kitap \"") + memberName
        + QStringLiteral("\" adlı üyeye verilecek. \r\r Onaylıyor musunuz?");
}

QString returnQuestion(const QString &bookTitle)
{
    return quotedTitle(bookTitle) + QStringLiteral(" adlı kitap iade edilecek. Onaylıyor musunuz?");
}

QString titleQuestion(const QString &bookTitle, const QString &fixedText)
{
    return QLatin1Char('\'') + bookTitle + QLatin1Char('\'') + fixedText;
}

QDate dueDate(const QDate &lent, int loanPeriodDays)
{
    return lent.addDays(loanPeriodDays);
}

void lend(LibraryData &data, int memberNumber, const QString &memberName, const QDate &lent,
    const QDate &due)
{
    // Insert places the loan at QOdunc's current row; the member columns are written before the
    // book columns and the two dates after them.
    moveBook(data.query1(), data.qOdunc(), Placement::Insert,
        { { QStringLiteral("OgrenciNo"), memberNumber },
            { QStringLiteral("OgrenciAdi"), memberName } },
        { { QStringLiteral("ATarih"), lent }, { QStringLiteral("VTarih"), due } });
}

void takeBack(LibraryData &data, const QDate &returned)
{
    Dataset &loans = data.qOdunc();
    Dataset &readings = data.qOkuma();
    // This runs inside moveBook() before the loan row is deleted, so loans still points at the
    // returned loan while its values are copied.
    auto writeReading = [&] {
        if (!readings.isActive())
            readings.open();
        readings.insert();
        readings.setValue(QStringLiteral("OgrenciNo"), loans.value(QStringLiteral("OgrenciNo")));
        readings.setValue(
            QStringLiteral("OgrenciAdi"), loans.asString(QStringLiteral("OgrenciAdi")));
        readings.setValue(QStringLiteral("Tarih"), returned);
        readings.setValue(QStringLiteral("KitapAdi"), loans.asString(QStringLiteral("KitapAdi")));
        readings.setValue(QStringLiteral("BasimYeri"), loans.asString(QStringLiteral("BasimYeri")));
        readings.setValue(QStringLiteral("Sayfa"), loans.asString(QStringLiteral("Sayfa")));
        readings.post();
    };
    try {
        moveBook(loans, data.query1(), Placement::Append, {}, {}, writeReading);
    } catch (...) {
        // The store rolled the reading record back; the result set must not keep it either.
        if (readings.isEditing())
            readings.cancel();
        LibraryData::reopen(readings);
        throw;
    }
    // Reopening makes QOkuma show the new record in its usual order.
    LibraryData::reopen(readings);
}

void archive(LibraryData &data, Dataset &source)
{
    moveBook(source, data.qZayi(), Placement::Append);
    LibraryData::reopen(data.qZayi());
}

void restoreFromArchive(LibraryData &data)
{
    moveBook(data.qZayi(), data.query1(), Placement::Append);
    LibraryData::reopen(data.query1());
}

void showLoansDueBy(Dataset &qOdunc, const QDate &day)
{
    qOdunc.close();
    qOdunc.setSql(kDueFilterSql);
    qOdunc.setParam(QStringLiteral("tarih1"), day);
    qOdunc.open();
}

void showAllLoans(Dataset &qOdunc)
{
    qOdunc.close();
    qOdunc.setSql({ QStringLiteral("SELECT * FROM Odunc Order By VTarih") });
    qOdunc.open();
}

bool showsLoansDueBy(const Dataset &qOdunc)
{
    return qOdunc.sql() == kDueFilterSql;
}

QString overdueText(const QVariant &days)
{
    if (days.isNull())
        return {};
    // Fark arrives as a double, so it is rounded to a whole day count first.
    const qlonglong n = qRound64(days.toDouble());
    // "# Gün": the digit placeholder shows nothing for zero.
    return (n == 0 ? QString() : QString::number(n)) + QStringLiteral(" Gün");
}

} // namespace belvira::circulation
