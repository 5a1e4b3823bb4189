#pragma once

#include "gridcolumn.h"
#include "page.h"

#include <QColor>
#include <QDate>
#include <QVector>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace belvira {

class LibraryData;
class SrDBGrid;
class TitleSort;

/**
 * The loans page "Panel49": the books members hold (QOdunc), the loans that are due today or
 * earlier written in red, a filter on the loans due by a typed date, and the way to archive a
 * loaned book that is lost.
 *
 * The filter lives in QOdunc's query text, and the page keeps no state of its own beside it:
 * leaving and reopening the page keeps the filter and the button's caption, which always
 * tells which of the two states QOdunc is in.
 */
class LoansPage : public Page
{
    Q_OBJECT

public:
    explicit LoansPage(LibraryData &data, QWidget *parent = nullptr);
    ~LoansPage() override;

    /** Ties "Arşive Gönder" to the command UyeArsiv1 found through lookup. */
    void setCommands(const std::function<QAction *(const QString &name)> &lookup);

    /** The seven columns of DBGrid5; the overdue days read "5 Gün", " Gün" or nothing. */
    static QVector<GridColumn> columns();
    /** The selected row's background (light sky blue); other rows are white. */
    static QColor selectedRowColour() { return QColor(166, 202, 240); }

    static QString filterCaption(); ///< "Eşit/Eski Tarihleri Süz": all loans shown
    static QString sortCaption(); ///< "Sırala": loans due by the date shown
    /** The refusal of a date field that is not filled in to the last digit. */
    static QString dateRefusalText();
    /** The refusal of a whole date that names no real day, such as 31.02.2026. */
    static QString impossibleDateText(const QString &shown);

    SrDBGrid *grid() const { return m_grid; }
    TitleSort *titleSort() const { return m_titleSort; }

    /**
     * The date typed in MaskEdit1 (day.month.year), or an invalid date when the field is
     * incomplete or names no real day.
     */
    QDate typedDate() const;

    /** From the tool-bar button: reopens QOdunc as it stands, counts it, sets "Yazdır". */
    void activate() override;
    /**
     * From the menu entry: as activate(), and also "Arşive Gönder" by the count and the tab
     * and notebook back on their first page.
     */
    void activateFromMenu();

    /** The filter toggle: loans due by the typed date, or all loans again. Throws DbError. */
    void Button7Click();

Q_SIGNALS:
    /** "Yazdır" was pressed: the loan list is to be printed. */
    void printRequested();

private:
    QWidget *createTopStrip(QWidget *parent);
    void createGrid(QWidget *parent);
    void drawCell(int row, bool selected, QColor &background, QColor &text) const;
    void showCount();
    void syncFilterCaption();

    LibraryData &m_data;
    QTabBar *m_tabs = nullptr; ///< TabSet2
    QStackedWidget *m_notebook = nullptr; ///< Notebook2
    QLineEdit *m_date = nullptr; ///< MaskEdit1
    QPushButton *m_filterButton = nullptr; ///< Button7
    QLabel *m_countLabel = nullptr; ///< Label43
    QPushButton *m_archiveButton = nullptr; ///< Button8
    QPushButton *m_printButton = nullptr; ///< BtnOduncP
    SrDBGrid *m_grid = nullptr; ///< DBGrid5
    TitleSort *m_titleSort = nullptr;
};

} // namespace belvira
