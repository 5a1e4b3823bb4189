#pragma once

#include "lendingpageform.h"
#include "page.h"

#include <QDate>
#include <functional>
#include <optional>

class QLineEdit;

namespace belvira {

class DBText;
class Dataset;
class LibraryData;

/**
 * The lending page "Panel11": lending a shelved book to a member and taking a loaned book
 * back, through the shared queries Query1, QOdunc, QUye and QOkuma.
 *
 * Lookups fire on the fourth character of an inventory number, the length every number has,
 * and the lend and return buttons are open only while the caret stands right after that
 * fourth character (the idle pass decides, see updateIdleState()). A barcode scanner types
 * the four characters and Enter; Enter in a number box changes nothing, so the lookup and the
 * button stay as the fourth character left them. Enter in the member box moves on to the
 * book box, which looks the member up as leaving the box always does.
 *
 * The loan period is the settings window's live value, read through a function the main
 * window sets; the member-note window is shown through another.
 */
class LendingPage : public Page
{
    Q_OBJECT

public:
    /** The loan period used while no settings window is attached. */
    static constexpr int DefaultLoanPeriod = 15;
    /** The inventory numbers' length: where the lookups fire and the buttons open. */
    static constexpr int LookupPosition = 4;

    explicit LendingPage(LibraryData &data, QWidget *parent = nullptr);
    ~LendingPage() override;

    /**
     * Where the loan period in days comes from (the settings window's field). A function that
     * yields nothing, or a negative number, makes the due date a refusal.
     */
    void setLoanPeriod(std::function<std::optional<int>()> period);
    /** Shows the member-note window modally on QUye's current member. */
    void setShowMemberNote(std::function<void()> show);

    /** Short dates on this page: dd.MM.yyyy. */
    static QString dateText(const QDate &day);
    static QString memberNotFoundText();
    static QString bookNotFoundText();
    static QString loanNotFoundText();
    static QString memberNoteQuestion();
    /** The refusal of a member number that is not a whole number of 32 bits. */
    static QString memberNumberRefusalText();
    /** The refusal of a due date while the loan period is empty or not a number. */
    static QString loanPeriodRefusalText();

    /** Whether the user may place holds ("Ayırt" is shown); the rights decide. */
    void setHoldsAllowed(bool allowed);

    /** Sets the lending date label to today. */
    void activate() override;
    /** The page's idle rules: detail labels, the due-date label, and the enabled controls. */
    void updateIdleState() override;

public Q_SLOTS:
    /**
     * Leaving the member box: looks the member up (not found or not a number: the message,
     * and the focus goes back to the box), then offers the found member's note.
     */
    void Edit3Exit();
    /** "Bul": looks up the member whose number is typed. */
    void SpeedButton1Click();
    /** Empties the lending inventory-number box. */
    void SpeedButton2Click();
    /** Empties the return inventory-number box. */
    void SpeedButton3Click();
    /** At the fourth character: finds the book on the shelf and sets the due date. */
    void Edit2Change();
    /** At the fourth character: finds the book among the loans. */
    void Edit5Change();
    /** "Ödünç Kitap Ver": asks, then lends the current book to the member. Throws DbError. */
    void Button1Click();
    /** "Kitabı Geri Al": asks, then takes the current loan back. Throws DbError. */
    void Button2Click();
    /**
     * "Ayırt": holds the book of the lending box (on the shelf: ready for the member) or of
     * the return box (on loan: the member waits for it) for the typed member. Throws DbError.
     */
    void BtnAyirtClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();

    /** The typed member number, or a refusal (beep and message) and nothing. */
    std::optional<int> memberNumber();
    /** Finds the member; on failure shows why and, with refocus, returns the focus to the box. */
    bool lookUpMember(bool refocus);
    /** Today plus the loan period, or a refusal (beep and message) and nothing. */
    std::optional<QDate> dueDateFromToday();
    /** The book lookups of Edit2Change and Edit5Change; false when the box was emptied. */
    bool lookUpBook(QLineEdit *box, Dataset &dataset, const QString &notFoundText);
    void refuse(const QString &text);
    void showMessage(const QString &text);
    void refocusMemberBox();
    static bool caretAtLookup(const QLineEdit *box);
    static void showOrEmpty(const QList<DBText *> &labels, bool show);

    LibraryData &m_data;
    std::function<std::optional<int>()> m_loanPeriod;
    std::function<void()> m_showMemberNote;
    bool m_leavingMemberBox = false;
    bool m_holdsAllowed = true;

    LendingPageForm m_ui;
};

} // namespace belvira
