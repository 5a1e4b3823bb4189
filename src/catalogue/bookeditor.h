#pragma once

#include <QDialog>
#include <QVector>
#include <functional>

namespace belvira {

class Dataset;
class DBEdit;
class IsbnFetcher;
class IsbnField;
struct IsbnLookupSettings;
class RecordToolBar;

/**
 * The book record editor "TForm2": eleven fields on the current row of Query1, record
 * buttons and "Kapat". It works on the shared query itself, so the list shows every change
 * at once; it is created at start and only shown and hidden afterwards.
 *
 * Typing puts the row into edit state; the row is written by the post button or before the
 * current row moves. The inventory number is padded with zeros to four characters whenever
 * a field loses the focus and before the row is written from here.
 */
class BookEditor : public QDialog
{
    Q_OBJECT

public:
    explicit BookEditor(Dataset &query1, QWidget *parent = nullptr);
    ~BookEditor() override;

    Dataset &dataset() const { return m_query1; }
    /** The field bound to column ("DemirbasNo", "KitapAdi", …), or null. */
    DBEdit *fieldEdit(const QString &column) const;
    /** The ISBN box "EditISBN" (below the eleven fields). */
    IsbnField *isbnField() const { return m_isbn; }
    /** "Bilgileri getir" and its lookups. */
    IsbnFetcher *isbnFetcher() const { return m_fetcher; }
    /** Where the catalogue servers and the after-scan choice are read at each use. */
    void setIsbnLookupSettings(std::function<IsbnLookupSettings()> settings);
    /** The fields in tab order. */
    const QVector<DBEdit *> &fieldEdits() const { return m_fields; }

    /** "0" + "12" = "0012": one to three characters are padded to four; others are left. */
    static QString zeroFilled(const QString &inventoryNumber);

    /**
     * Pads the inventory-number field and writes the padded text into the row; a row that
     * refuses it beeps (through the error guard) and the field stays as it was.
     */
    void padInventoryNumber();

    /**
     * Closes the window once the row's pending changes are written (a new row left empty is
     * dropped); a write the store refuses keeps the window open on the row.
     */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createFields();
    QWidget *createButtons();
    void newRecord();
    void deleteRecord();
    void postRecord();
    void cancelRecord();
    /** Pads the inventory number and writes a typed ISBN; false when the ISBN is refused. */
    bool settleTypedFields();
    /**
     * Enter in the ISBN box, as a scanner sends it. When scanning a pile (fetch after scan),
     * a scan over a saved book that has another ISBN starts a new book; the ISBN is written
     * and its details fetched, and the editor waits for the teacher to check and save.
     */
    void isbnEntered();
    QWidget *createIsbnRow(QWidget *panel);
    /** Pads the inventory number, then moves Query1 (posting or dropping the row left). */
    void moveTo(void (Dataset::*move)());

    Dataset &m_query1;
    QVector<DBEdit *> m_fields;
    DBEdit *m_inventory = nullptr;
    IsbnField *m_isbn = nullptr;
    IsbnFetcher *m_fetcher = nullptr;
    RecordToolBar *m_toolBar = nullptr;
};

} // namespace belvira
