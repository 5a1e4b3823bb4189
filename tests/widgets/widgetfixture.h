#pragma once

#include "connection.h"
#include "dataset.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class QWidget;

namespace belvira::test {

/**
 * A SQLite file in its own temporary folder holding one small table, Ogeler:
 * Ad text(10), Sayi integer, Tarih date, Tutar float, Notlar memo, and an editable dataset
 * "Items" over it ("SELECT * FROM Ogeler"), not yet opened.
 */
class WidgetFixture
{
public:
    WidgetFixture();
    ~WidgetFixture();

    static TableDef table();

    Connection &connection() { return *m_connection; }
    Dataset &dataset() { return *m_dataset; }

    void addRow(const QVariantMap &values);
    /** Rows 1..count: Ad "Öğe n", Sayi n, Tarih 2024-03-n (n ≤ 28), Tutar n/2, Notlar "Not n". */
    void addRows(int count);
    /** Adds count rows and opens the dataset. */
    Dataset &openWith(int count);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Dataset> m_dataset;
};

/** Sends one key press and release carrying text, as a keyboard with that key would. */
void pressKey(QWidget *widget, int key, const QString &text = QString(),
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
/** Types text character by character (also letters outside Latin-1, unlike QTest::keyClicks). */
void typeText(QWidget *widget, const QString &text);

} // namespace belvira::test
