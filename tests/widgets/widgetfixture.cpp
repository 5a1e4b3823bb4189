/*
 * Builds a throwaway SQLite database for widget tests and fills it with rows, plus helpers that
 * send key events to widgets. The constructor opens the connection on a file in the fixture's
 * temporary folder and creates the dataset over it. Rows must be added before openWith opens the
 * dataset so that the dataset sees them. The destructor drops the dataset before the connection.
 */
#include "widgetfixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace belvira::test {

WidgetFixture::WidgetFixture()
    : m_connection(std::make_unique<Connection>())
{
    // m_dir is declared before m_connection, so the folder already exists when this runs.
    m_connection->openSqlite(m_dir.filePath(QStringLiteral("widgets.db")), { table() });
    m_dataset = std::make_unique<Dataset>(*m_connection, QStringLiteral("Items"));
    m_dataset->setSql({ QStringLiteral("SELECT * FROM Ogeler") });
}

WidgetFixture::~WidgetFixture()
{
    m_dataset.reset();
    m_connection.reset();
}

TableDef WidgetFixture::table()
{
    return { QStringLiteral("Ogeler"),
        {
            { QStringLiteral("Ad"), FieldType::Text, 10 },
            { QStringLiteral("Sayi"), FieldType::Integer },
            { QStringLiteral("Tarih"), FieldType::Date },
            { QStringLiteral("Tutar"), FieldType::Float },
            { QStringLiteral("Notlar"), FieldType::Memo },
        } };
}

void WidgetFixture::addRow(const QVariantMap &values)
{
    QStringList columns;
    QStringList params;
    QVariantMap bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        params.append(QLatin1Char(':') + it.key());
        const QVariant v = it.value();
        // QDate values are converted with the dialect's dateToStore; other values bind as given.
        bound.insert(it.key(),
            v.userType() == QMetaType::QDate ? m_connection->dialect().dateToStore(v.toDate()) : v);
    }
    // QVariantMap iterates keys in sorted order, so {Sayi, Ad} gives INSERT INTO Ogeler (Ad,Sayi)
    // VALUES (:Ad,:Sayi).
    m_connection->exec(QStringLiteral("INSERT INTO Ogeler (%1) VALUES (%2)")
                           .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        bound);
}

void WidgetFixture::addRows(int count)
{
    // All inserts share one transaction, which is committed after the loop.
    Transaction transaction(*m_connection);
    for (int n = 1; n <= count; ++n) {
        addRow({ { QStringLiteral("Ad"), QStringLiteral("Öğe %1").arg(n) },
            { QStringLiteral("Sayi"), n },
            { QStringLiteral("Tarih"), QDate(2024, 3, std::min(n, 28)) },
            { QStringLiteral("Tutar"), n / 2.0 },
            { QStringLiteral("Notlar"), QStringLiteral("Not %1").arg(n) } });
    }
    transaction.commit();
}

Dataset &WidgetFixture::openWith(int count)
{
    addRows(count);
    m_dataset->open();
    return *m_dataset;
}

void pressKey(QWidget *widget, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        // Non-ASCII characters get Key_unknown and travel only in the event text: 'ğ' sends
        // Key_unknown with text "ğ", while 'a' sends key 'A' with text "a".
        const int key = upper.unicode() < 0x80 ? upper.unicode() : int(Qt::Key_unknown);
        pressKey(widget, key, QString(c));
    }
}

} // namespace belvira::test
