#pragma once

#include "isbnlookupsettings.h"

#include <QWidget>

class QCheckBox;
class QTableWidget;

namespace belvira {

/**
 * The "ISBN" tab "TabSheetISBN" of the settings window: the library catalogues that
 * "Bilgileri getir" asks for a book by its ISBN, in the order they are asked (name, protocol,
 * address, port, database, record syntax), and whether a scanned ISBN is looked up at once.
 */
class IsbnServersTab : public QWidget
{
    Q_OBJECT

public:
    explicit IsbnServersTab(QWidget *parent = nullptr);

    /** The settings as the tab shows them; rows with a problem (see problem()) are left out. */
    IsbnLookupSettings settings() const;
    void setSettings(const IsbnLookupSettings &settings);
    /** Empty when every row can be used; else a Turkish text naming the first faulty row. */
    QString problem() const;

private:
    void addRow(const CatalogueServer &server);
    void moveCurrentRow(int by);
    /** The server of row, with *problem set when the row cannot be used. */
    CatalogueServer rowServer(int row, QString *problem) const;

    QTableWidget *m_grid = nullptr;
    QCheckBox *m_afterScan = nullptr;
};

} // namespace belvira
