#pragma once

#include "page.h"
#include "readingcounts.h"

class QLineEdit;
class QPushButton;

namespace belvira {

class LibraryData;
class MemberReadingsPanel;
class ReadingCountsPanel;
class ReadingListPanel;

/**
 * The statistics page "Panel12": a column of buttons ("Panel19") that opens one of four
 * sub-pages — books read per member ("Panel20"), readings per book ("Panel22"), the full
 * reading list ("Panel23") and one member's books ("Panel1"). At most one sub-page is visible.
 *
 * The full reading list, the only place where reading records can be deleted, has its
 * button hidden until the access code is typed into the inconspicuous field "Edit13" below
 * the buttons.
 */
class StatisticsPage : public Page
{
    Q_OBJECT

public:
    explicit StatisticsPage(LibraryData &data, QWidget *parent = nullptr);
    ~StatisticsPage() override;

    /** The text of "Edit13" that shows the "Okuma Listesi" button. */
    static QString accessCode();

    /** Hides the sub-pages and reopens QOkuma, QSayi1 and QSayi3 with the texts they hold. */
    void activate() override;
    /** The statistics rules of the idle pass. */
    void updateIdleState() override;

    /** "En Çok Kitap Okuyanlar": readings per member; "Yazdır" if there are readings. */
    void Button3Click();
    /** "En Çok Okunan Kitaplar": readings per book; "Yazdır" if there are readings. */
    void Button5Click();
    /** "Okuma Listesi": every reading record. */
    void Button6Click();
    /** "Öğrenci/Okuduğu Kitaplar": one member's readings, starting with an empty number. */
    void Button9Click();
    /** A new lower limit on the readings per member. */
    void Edit6Change();
    /** A new lower limit on the readings per book. */
    void Edit8Change();

    ReadingCountsPanel *readersPanel() const { return m_readers; }
    ReadingCountsPanel *booksPanel() const { return m_books; }
    ReadingListPanel *readingListPanel() const { return m_readingList; }
    MemberReadingsPanel *memberReadingsPanel() const { return m_memberReadings; }

Q_SIGNALS:
    /** "Yazdır" of a count page was pressed: that list is to be printed. */
    void printRequested(belvira::ReadingCount kind);

private:
    QWidget *createButtonColumn();
    /** Makes panel the only visible sub-page (none when null). */
    void showOnly(QWidget *panel);
    void showCounts(ReadingCountsPanel *panel);
    QList<QWidget *> subPages() const;

    LibraryData &m_data;
    QPushButton *m_readersButton = nullptr; ///< Button3
    QPushButton *m_booksButton = nullptr; ///< Button5
    QPushButton *m_listButton = nullptr; ///< Button6
    QPushButton *m_memberButton = nullptr; ///< Button9
    QLineEdit *m_codeEdit = nullptr; ///< Edit13
    ReadingCountsPanel *m_readers = nullptr; ///< Panel20
    ReadingCountsPanel *m_books = nullptr; ///< Panel22
    ReadingListPanel *m_readingList = nullptr; ///< Panel23
    MemberReadingsPanel *m_memberReadings = nullptr; ///< Panel1
};

} // namespace belvira
