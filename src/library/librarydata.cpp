/*
 * Owns the store connection and the eight shared datasets built on it. The constructor opens
 * Data.mdb in the data folder and, unless the store is read-only, creates the indexes in one
 * transaction. It then creates one dataset per sharedQueries() entry and configures windowing,
 * required fields, stale-row texts, the overdue column and the reading-count SQL, and finally
 * opens the two reading-count datasets. The remaining methods look datasets up by name, return
 * base SQL, write pending edits while collecting refusals, and open or reopen lists.
 */
#include "librarydata.h"

#include "clock.h"
#include "error.h"
#include "libraryschema.h"
#include "readingcounts.h"

#include <QDir>

namespace belvira {

namespace {
struct SharedQuery
{
    // This Latin-1 text becomes the dataset's objectName, which dataset() and baseSql() match
    // against.
    const char *name;
    QStringList sql;
};

const QList<SharedQuery> &sharedQueries()
{
    // The order here must match the targets array in the constructor, which assigns datasets by
    // position.
    static const QList<SharedQuery> queries = {
        { "Query1",
            { QStringLiteral("Select * From Liste"), QStringLiteral("Order By DemirbasNo") } },
        { "QZayi",
            { QStringLiteral("Select * From Zayi"), QStringLiteral("Order By DemirbasNo") } },
        { "QOdunc", { QStringLiteral("Select * From Odunc"), QStringLiteral("Order By VTarih") } },
        { "QOkuma",
            { QStringLiteral("Select * From OkumaSayisi"), QStringLiteral("Order By OgrenciNo") } },
        { "QUye", { QStringLiteral("Select * From Uyeler"), QStringLiteral("Order By UyeNo") } },
        { "QAyirtma",
            { QStringLiteral("Select * From Ayirtma"), QStringLiteral("Order By AyirtmaNo") } },
        // The reading counts group names the store's way: see readingCountSql().
        { "QSayi1", {} },
        { "QSayi3", {} },
    };
    return queries;
}

const QStringList &windowedQueries()
{
    static const QStringList names = { QStringLiteral("Query1"), QStringLiteral("QZayi"),
        QStringLiteral("QOkuma"), QStringLiteral("QUye") };
    return names;
}

/** Overdue days of a loan: today minus the due day when that day has come, else empty. */
void computeOverdue(const Dataset &dataset, QVector<QVariant> &values)
{
    // If either column is missing, the values are left untouched.
    const int due = dataset.fieldIndex(QStringLiteral("VTarih"));
    const int fark = dataset.fieldIndex(QStringLiteral("Fark"));
    if (due < 0 || fark < 0)
        return;
    const QDate dueDate = values[due].toDate();
    const QDate now = today();
    // A loan due 1 March seen on 4 March gets 3.0; a loan not yet due gets a null value, which
    // overdueText() shows as empty.
    values[fark]
        = dueDate.isValid() && now >= dueDate ? QVariant(double(dueDate.daysTo(now))) : QVariant();
}
} // namespace

LibraryData::LibraryData(const QString &dataFolder, Connection::OpenMode mode, QObject *parent)
    : QObject(parent)
    , m_connection(std::make_unique<Connection>())
{
    m_connection->setObjectName(QStringLiteral("ADOConnection1"));
    // Found among the window's objects like the datasets; still owned (and closed) here.
    m_connection->setParent(this);
    m_connection->openStore(
        QDir(dataFolder).filePath(QStringLiteral("Data.mdb")), libraryTables(), mode);
    // A read-only store skips index creation entirely.
    if (!m_connection->isReadOnly()) {
        Transaction tx(*m_connection);
        for (const QString &statement : libraryIndexes(m_connection->dialect()))
            m_connection->exec(statement);
        tx.commit();
    }

    // Each pointer is filled in the order sharedQueries() lists its entries.
    Dataset **targets[] = { &m_query1, &m_qZayi, &m_qOdunc, &m_qOkuma, &m_qUye, &m_qAyirtma,
        &m_qSayi1, &m_qSayi3 };
    int i = 0;
    for (const SharedQuery &q : sharedQueries()) {
        auto *dataset = new Dataset(*m_connection, QString::fromLatin1(q.name), this);
        dataset->setSql(q.sql);
        *targets[i++] = dataset;
        // Lists that grow with the school are read a window at a time. The loans stay whole:
        // their overdue days are worked out here, and the list is sorted by them.
        dataset->setWindowed(windowedQueries().contains(dataset->objectName()));
    }
    // This must come after the loop, because it dereferences the dataset members.
    setStaleRowTexts();
    // Lending, returns and every search find a book or a member by its number.
    m_query1->setRequiredField(QStringLiteral("DemirbasNo"),
        QStringLiteral("Demirbaş numarası girilmeden kitap kaydedilemez. Lütfen kitabın "
                       "demirbaş numarasını yazın."));
    m_qUye->setRequiredField(QStringLiteral("UyeNo"),
        QStringLiteral("Üye numarası girilmeden üye kaydedilemez. Lütfen üyenin numarasını "
                       "yazın."));
    // Fark is not read from the store; computeOverdue() fills it for each row from VTarih.
    m_qOdunc->addCalculatedField({ QStringLiteral("Fark"), FieldType::Float, 0, true });
    m_qOdunc->setCalcFieldsHandler(computeOverdue);
    // The two reading-count datasets were created with empty SQL, and their dialect-specific text
    // is set only here.
    m_qSayi1->setSql(readingCountSql(m_connection->dialect(), ReadingCount::PerMember));
    m_qSayi3->setSql(readingCountSql(m_connection->dialect(), ReadingCount::PerBook));

    // The reading counts are opened with the window and reopened by the statistics page.
    m_qSayi1->open();
    m_qSayi3->open();
}

LibraryData::~LibraryData()
{
    // Datasets are children of this object and go before the connection they use.
    qDeleteAll(findChildren<Dataset *>(QString(), Qt::FindDirectChildrenOnly));
}

void LibraryData::setStaleRowTexts()
{
    const QString changed
        = QStringLiteral(" başka bir Belvira penceresinde değiştirilmiş; liste yenilendi.");
    m_query1->setStaleRowTexts(QStringLiteral("Bu kitap artık rafta değil; liste yenilendi."),
        QStringLiteral("Bu kitabın kaydı") + changed);
    m_qOdunc->setStaleRowTexts(
        QStringLiteral("Bu kitap artık ödünç verilenler arasında değil; liste yenilendi."),
        QStringLiteral("Bu ödünç kaydı") + changed);
    m_qZayi->setStaleRowTexts(QStringLiteral("Bu kitap artık arşivde değil; liste yenilendi."),
        QStringLiteral("Bu arşiv kaydı") + changed);
    m_qUye->setStaleRowTexts(QStringLiteral("Bu üye artık listede yok; liste yenilendi."),
        QStringLiteral("Bu üyenin kaydı") + changed);
    m_qOkuma->setStaleRowTexts(QStringLiteral("Bu okuma kaydı artık yok; liste yenilendi."),
        QStringLiteral("Bu okuma kaydı") + changed);
    m_qAyirtma->setStaleRowTexts(QStringLiteral("Bu ayırtma artık kayıtlı değil; liste yenilendi."),
        QStringLiteral("Bu ayırtma") + changed);
}

Dataset *LibraryData::dataset(const QString &name) const
{
    // This is a linear search over the eight datasets by objectName, returning nullptr when none
    // matches.
    for (Dataset *d : datasets()) {
        if (d->objectName() == name)
            return d;
    }
    return nullptr;
}

QList<Dataset *> LibraryData::datasets() const
{
    return { m_query1, m_qZayi, m_qOdunc, m_qOkuma, m_qUye, m_qAyirtma, m_qSayi1, m_qSayi3 };
}

QStringList LibraryData::baseSql(const QString &datasetName)
{
    // Unknown names and the two reading-count datasets, whose entries hold no SQL, give an empty
    // list.
    for (const SharedQuery &q : sharedQueries()) {
        if (datasetName == QLatin1String(q.name))
            return q.sql;
    }
    return {};
}

QStringList LibraryData::writePendingEdits()
{
    QStringList refused;
    // A refusal does not stop the loop, so every open dataset gets its try; each refusal is
    // reported as "name: message", and an empty result means everything was written.
    for (Dataset *d : datasets()) {
        try {
            if (d->isActive())
                d->checkBrowseMode();
        } catch (const DbError &e) {
            refused.append(d->objectName() + QStringLiteral(": ") + e.message());
        }
    }
    return refused;
}

void LibraryData::openShared()
{
    // QAyirtma and the two reading-count datasets are not opened here.
    for (Dataset *d : { m_query1, m_qZayi, m_qOdunc, m_qUye, m_qOkuma })
        d->open();
}

void LibraryData::reopen(Dataset &dataset)
{
    // Closing and opening again re-runs the dataset's current SQL, so a changed filter stays in
    // force.
    dataset.close();
    dataset.open();
}

} // namespace belvira
