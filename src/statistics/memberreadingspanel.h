#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace belvira {

class DBEdit;
class DBText;
class LibraryData;
class SrDBGrid;
class TitleSort;

/**
 * The statistics sub-page "Panel1": the books one member has read. The member is chosen by
 * typing a number into "Edit9" or by clicking the member list; QOkuma is then filtered to
 * that number and the strip shows the name and how many books it counts. The current
 * reading's title and page count can be corrected here and copied to the clipboard.
 */
class MemberReadingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MemberReadingsPanel(LibraryData &data, QWidget *parent = nullptr);
    ~MemberReadingsPanel() override;

    QLineEdit *numberEdit() const { return m_numberEdit; }

    /**
     * What "Öğrenci/Okuduğu Kitaplar" does to this sub-page: QOkuma closed, the number and
     * the count labels emptied.
     */
    void reset();
    /** The idle rules: count labels follow the member name, copy buttons their fields. */
    void updateIdleState();

    /**
     * Runs on every change of the number: empty closes QOkuma; a number filters QOkuma to
     * "OgrenciNo = number" and counts. Text that is not a whole number (pasted) is refused
     * and the field goes back to its last accepted text.
     */
    void Edit9Change();
    /** "X": empties the number, which closes the list. */
    void SpeedButton4Click();
    /** A click on the member list: that member's readings, in date order. */
    void SrDBGrid4CellClick();
    /** Copies the title of the current reading to the clipboard. */
    void SpeedButton5Click();
    /** Copies the page count of the current reading to the clipboard. */
    void SpeedButton7Click();

private:
    QWidget *createFilterStrip();
    QWidget *createRecordGroup();
    void createGrids();
    static void copyAll(QLineEdit *edit);

    LibraryData &m_data;
    QLineEdit *m_numberEdit = nullptr; ///< Edit9
    QToolButton *m_clearButton = nullptr; ///< SpeedButton4
    DBText *m_memberName = nullptr; ///< OgrenciAdi of QOkuma, in the strip
    QLabel *m_countLabel = nullptr; ///< Label47
    QLabel *m_readLabel = nullptr; ///< Label39
    DBEdit *m_titleEdit = nullptr; ///< KitapAdi
    DBEdit *m_kindEdit = nullptr; ///< BasimYeri, read-only
    DBEdit *m_pagesEdit = nullptr; ///< Sayfa
    QToolButton *m_copyTitleButton = nullptr; ///< SpeedButton5
    QToolButton *m_copyPagesButton = nullptr; ///< SpeedButton7
    SrDBGrid *m_readingsGrid = nullptr; ///< SrDBGrid2
    SrDBGrid *m_membersGrid = nullptr; ///< SrDBGrid4
    TitleSort *m_titleSort = nullptr; ///< shared by SrDBGrid2 and SrDBGrid4
    QString m_acceptedNumber;
};

} // namespace belvira
