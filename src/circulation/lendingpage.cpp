/*
 * Wires the lending page's boxes and buttons to handlers that look members up in QUye, shelved
 * books in Query1 and loans in QOdunc, and that lend, take back or place holds. A book lookup
 * fires from a box's textChanged only while the caret stands at LookupPosition, and
 * updateIdleState applies the same caret test, together with whether a member number is typed, to
 * show or empty the detail labels and to enable the buttons. An event filter on the three number
 * boxes swallows Enter and runs Edit3Exit when the focus leaves the member box, with a flag
 * against re-entry. Lending and holding both need QUye on the typed member and look it up again
 * when it is elsewhere; each handler is reached through the guarded or runGuarded wrappers.
 */
#include "lendingpage.h"

#include "archivecommands.h"
#include "circulation.h"
#include "clock.h"
#include "dataset.h"
#include "dbmemo.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fieldcolour.h"
#include "hint.h"
#include "holds.h"
#include "librarydata.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace belvira {

// setupUi must come first, because it creates every widget that connectHandlers connects to and
// that updateIdleState enables or empties; the idle pass then sets the starting state, with the
// lend box shut because no member is typed yet.
LendingPage::LendingPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Panel11"));
    m_ui.setupUi(this, data);
    connectHandlers();
    updateIdleState();
}

LendingPage::~LendingPage()
{
    // The boxes outlive this part of the page while its children are deleted; the focus
    // leaving them then is no user leaving a box.
    for (QLineEdit *box : { m_ui.memberBox, m_ui.lendBox, m_ui.returnBox })
        box->removeEventFilter(this);
}

// Each handler is wrapped in guarded, and its lambda takes auto&&... so that it can swallow
// whatever the signal carries (the checked flag, the new text) and call a handler that takes no
// arguments.
void LendingPage::connectHandlers()
{
    m_ui.memberBox->installEventFilter(this);
    m_ui.lendBox->installEventFilter(this);
    m_ui.returnBox->installEventFilter(this);
    connect(m_ui.findMember, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton1Click(); }));
    connect(m_ui.clearLend, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton2Click(); }));
    connect(m_ui.clearReturn, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton3Click(); }));
    connect(m_ui.lendBox, &QLineEdit::textChanged, this,
        guarded([this](auto &&...) { Edit2Change(); }));
    connect(m_ui.returnBox, &QLineEdit::textChanged, this,
        guarded([this](auto &&...) { Edit5Change(); }));
    connect(m_ui.lendButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button1Click(); }));
    connect(m_ui.returnButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button2Click(); }));
    connect(m_ui.holdButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { BtnAyirtClick(); }));
}

// While no function is set, dueDateFromToday falls back to DefaultLoanPeriod.
void LendingPage::setLoanPeriod(std::function<std::optional<int>()> period)
{
    m_loanPeriod = std::move(period);
}

// While no function is set, Edit3Exit still asks about the note but shows nothing on Yes.
void LendingPage::setShowMemberNote(std::function<void()> show)
{
    m_showMemberNote = std::move(show);
}

// Button1Click parses the date labels back with this same format; changing one without the other
// makes the lend fall back to today and recompute the due date.
QString LendingPage::dateText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString LendingPage::memberNotFoundText()
{
    return QStringLiteral("Aradığınız üye ile ilgili kayıt bulunamadı !");
}

QString LendingPage::bookNotFoundText()
{
    return QStringLiteral("Aradığınız kayıt, kitap listesinde bulunamadı !");
}

QString LendingPage::loanNotFoundText()
{
    return QStringLiteral("Aradığınız kayıt, ödünç kitap listesinde bulunamadı !");
}

QString LendingPage::memberNoteQuestion()
{
    return QStringLiteral("Bu üye hakkında açıklama yazılmış. Görmek ister misiniz?");
}

QString LendingPage::memberNumberRefusalText()
{
    return QStringLiteral("Üye numarası bir tam sayı olmalıdır !");
}

QString LendingPage::loanPeriodRefusalText()
{
    return QStringLiteral("Kitap iade süresi geçerli bir gün sayısı değil ! "
                          "Lütfen Program Ayarları'ndan iade süresini giriniz.");
}

// The lending date is taken when the page is activated, not at the lend, and Button1Click reads it
// back from this label.
void LendingPage::activate()
{
    m_ui.lentOn->setText(dateText(today()));
}

// Only the caret decides, not the text length: with "1234" and the caret after the 4 the test
// holds; a fifth character moves the caret to 5 and it fails; moving the caret back to 4 with an
// arrow key makes it hold again.
bool LendingPage::caretAtLookup(const QLineEdit *box)
{
    return box->cursorPosition() == LookupPosition;
}

// Labels that are already empty are left alone, so the repeated idle passes don't clear them again
// and again.
void LendingPage::showOrEmpty(const QList<DBText *> &labels, bool show)
{
    for (DBText *label : labels) {
        if (show)
            label->refresh(); // a label emptied earlier shows its row again
        else if (!label->text().isEmpty())
            label->clear();
    }
}

// The button is disabled as well as hidden at once, without waiting for the next idle pass, whose
// own rule also keeps it off while holds are not allowed.
void LendingPage::setHoldsAllowed(bool allowed)
{
    m_holdsAllowed = allowed;
    m_ui.holdButton->setVisible(allowed);
    if (!allowed)
        m_ui.holdButton->setEnabled(false);
}

// Example: member box "12" and lend box "1234" with the caret at 4 refresh the book details and
// enable the lend button, and the hold button too while holds are allowed; with the caret anywhere
// else the details are emptied and the due date goes back to "...".
void LendingPage::updateIdleState()
{
    const bool bookAtLookup = caretAtLookup(m_ui.lendBox);
    showOrEmpty(m_ui.lendDetails, bookAtLookup);
    // Resetting the label to "..." makes Button1Click recompute the due date instead of using one
    // shown for an earlier book.
    if (!bookAtLookup && m_ui.dueOn->text() != QLatin1String("..."))
        m_ui.dueOn->setText(QStringLiteral("..."));

    const bool hasMember = !m_ui.memberBox->text().isEmpty();
    showOrEmpty({ m_ui.memberNumber, m_ui.memberName }, hasMember);
    showOrEmpty(m_ui.returnDetails, caretAtLookup(m_ui.returnBox));

    const auto enable = [](QWidget *w, bool on) {
        if (w->isEnabled() != on)
            w->setEnabled(on);
    };
    enable(m_ui.lendButton, bookAtLookup && hasMember);
    enable(m_ui.returnButton, caretAtLookup(m_ui.returnBox));
    enable(m_ui.holdButton,
        m_holdsAllowed && hasMember && (bookAtLookup || caretAtLookup(m_ui.returnBox)));
    enable(m_ui.findMember, hasMember);
    enable(m_ui.clearLend, !m_ui.lendBox->text().isEmpty());
    enable(m_ui.clearReturn, !m_ui.returnBox->text().isEmpty());
    // The book box can be typed into only after a member number; emptying the member box shuts it
    // again.
    enable(m_ui.lendBox, hasMember);

    // Window colour while the box can be typed into, button face while it cannot.
    setFieldColour(m_ui.lendBox, palette().color(hasMember ? QPalette::Base : QPalette::Button));
}

bool LendingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the member box first runs the idle pass so that the book box is enabled before
        // the focus is moved into it; setFocus on a disabled box would not take.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_ui.memberBox && !m_ui.memberBox->text().isEmpty()) {
                updateIdleState(); // opens the book box, which is where Enter leads
                m_ui.lendBox->setFocus(Qt::TabFocusReason);
            }
            // In the inventory-number boxes a scanner's Enter ends the number and nothing more.
            if (watched == m_ui.memberBox || watched == m_ui.lendBox || watched == m_ui.returnBox)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_ui.memberBox) {
        // Only the focus moving to another control is leaving the box, not another window
        // (a message box, the note window) coming to the front.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Edit3Exit can show message boxes and queue a refocus, which send the member box further
        // focus events while it is still running; the flag keeps those from starting a second
        // Edit3Exit inside the first.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !m_leavingMemberBox) {
            m_leavingMemberBox = true;
            runGuarded([this] { Edit3Exit(); });
            m_leavingMemberBox = false;
        }
    }
    // Everything the filter does not swallow, including the handled focus-out, still reaches
    // Page's own filter.
    return Page::eventFilter(watched, event);
}

void LendingPage::refuse(const QString &text)
{
    dialogs().beep();
    showMessage(text);
}

void LendingPage::showMessage(const QString &text)
{
    dialogs().message(
        window(), QCoreApplication::applicationName(), text, Dialogs::Icon::None, QMessageBox::Ok);
}

// A direct setFocus here would be overridden by the focus move still in progress; the queued call
// runs after it has finished.
void LendingPage::refocusMemberBox()
{
    // Asked for while the focus is on its way to another control: it is put back once that
    // move has ended.
    QMetaObject::invokeMethod(
        m_ui.memberBox, [box = m_ui.memberBox] { box->setFocus(Qt::OtherFocusReason); },
        Qt::QueuedConnection);
}

// Spaces around the number are trimmed, so " 12 " gives 12; "12a", an empty text or a number too
// large for int fails toInt and is refused.
std::optional<int> LendingPage::memberNumber()
{
    bool ok = false;
    const int number = m_ui.memberBox->text().trimmed().toInt(&ok);
    if (!ok) {
        refuse(memberNumberRefusalText());
        return std::nullopt;
    }
    return number;
}

// A number that is not found empties the member box, so the next idle pass shuts the book box and
// the next focus-out does not repeat the message.
bool LendingPage::lookUpMember(bool refocus)
{
    const std::optional<int> number = memberNumber();
    if (!number) {
        if (refocus)
            refocusMemberBox();
        return false;
    }
    // Member numbers are whole numbers: 12 finds member 12, never member 120.
    if (m_data.qUye().locate(QStringLiteral("UyeNo"), *number))
        return true;
    showMessage(memberNotFoundText());
    m_ui.memberBox->clear();
    if (refocus)
        refocusMemberBox();
    return false;
}

// The note is read from memberNote, which is bound to QUye's UyeAciklama and therefore shows the
// member that lookUpMember has just located.
void LendingPage::Edit3Exit()
{
    // The member is looked up first, so that the note offered is the note of the member whose
    // number was typed, not of the one found before.
    if (m_ui.memberBox->text().isEmpty() || !lookUpMember(true))
        return;
    if (m_ui.memberNote->toPlainText().isEmpty())
        return;
    const auto answer = dialogs().message(window(), QCoreApplication::applicationName(),
        memberNoteQuestion(), Dialogs::Icon::Information, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && m_showMemberNote)
        m_showMemberNote();
}

// No refocus here: the speed button takes no focus, so the caret is still in the member box.
void LendingPage::SpeedButton1Click()
{
    if (!m_ui.memberBox->text().isEmpty())
        lookUpMember(false);
}

void LendingPage::SpeedButton2Click()
{
    m_ui.lendBox->clear();
}

void LendingPage::SpeedButton3Click()
{
    m_ui.returnBox->clear();
}

// Returns true both when there was nothing to look up (caret away from LookupPosition, or an empty
// box) and when the book was found; false only when it was not found and the box was emptied, and
// that emptying sends textChanged again, which returns early on the empty text.
bool LendingPage::lookUpBook(QLineEdit *box, Dataset &dataset, const QString &notFoundText)
{
    if (!caretAtLookup(box) || box->text().isEmpty())
        return true;
    if (dataset.locate(QStringLiteral("DemirbasNo"), box->text(), true))
        return true;
    showMessage(notFoundText);
    box->clear();
    return false;
}

// With no function set, the period is DefaultLoanPeriod (15); a function yielding nothing or a
// negative number gives an invalid date, and a period large enough to push the year past 9999 is
// refused the same way.
std::optional<QDate> LendingPage::dueDateFromToday()
{
    const std::optional<int> period = m_loanPeriod ? m_loanPeriod() : DefaultLoanPeriod;
    const QDate due = period && *period >= 0 ? circulation::dueDate(today(), *period) : QDate();
    if (!due.isValid() || due.year() > 9999) {
        refuse(loanPeriodRefusalText());
        return std::nullopt;
    }
    return due;
}

// The due date is computed only when the lookup fired and found the book; a failed lookup has
// already emptied the box and shown its message.
void LendingPage::Edit2Change()
{
    if (!lookUpBook(m_ui.lendBox, m_data.query1(), bookNotFoundText()))
        return;
    if (caretAtLookup(m_ui.lendBox)) {
        if (const std::optional<QDate> due = dueDateFromToday())
            m_ui.dueOn->setText(dateText(*due));
    }
}

void LendingPage::Edit5Change()
{
    lookUpBook(m_ui.returnBox, m_data.qOdunc(), loanNotFoundText());
}

// Order: a current book, a whole member number, QUye on that member, the two dates, then the check
// for a hold by someone else, and the lend confirmation last; stopping at any step writes nothing.
void LendingPage::Button1Click()
{
    Dataset &query1 = m_data.query1();
    Dataset &qUye = m_data.qUye();
    if (!archivecommands::hasCurrentBook(query1)) {
        dialogs().beep();
        return;
    }
    const std::optional<int> number = memberNumber();
    if (!number)
        return;
    // The loan row carries the typed number and the name of the member QUye stands on: the
    // two must be the same member.
    const bool onMember = qUye.isActive() && qUye.recNo() > 0
        && !qUye.isNull(QStringLiteral("UyeNo"))
        && qUye.asInteger(QStringLiteral("UyeNo")) == *number;
    // QUye may stand on another member, for example after "Bul" with a different number, so it is
    // looked up again before the member's name is used.
    if (!onMember && !lookUpMember(false))
        return;

    const QString format = QStringLiteral("dd.MM.yyyy");
    // A label that does not parse, such as "..." before activate has run, gives today.
    QDate lent = QDate::fromString(m_ui.lentOn->text(), format);
    if (!lent.isValid())
        lent = today();
    // "..." left by the idle pass fails to parse, so the due date is recomputed from today and
    // shown before it is used.
    QDate due = QDate::fromString(m_ui.dueOn->text(), format);
    if (!due.isValid()) {
        const std::optional<QDate> computed = dueDateFromToday();
        if (!computed)
            return;
        due = *computed;
        m_ui.dueOn->setText(dateText(due));
    }

    const QString memberName = qUye.asString(QStringLiteral("UyeAdi"));
    const QString bookNo = query1.asString(QStringLiteral("DemirbasNo"));
    const QString title = query1.asString(QStringLiteral("KitapAdi"));
    // A book kept for another member is lent only when the teacher says so.
    Holds holds(m_data.connection());
    // The hold warning comes before the lend question and defaults to No, so that pressing Enter
    // does not lend a held book.
    if (const std::optional<HoldRow> other = holds.heldForOther(bookNo, *number)) {
        const QString held = QStringLiteral("'%1' kitabı %2 (%3) için ayrılmış. Yine de \"%4\" "
                                            "adlı üyeye verilsin mi?")
                                 .arg(title, other->memberName)
                                 .arg(other->memberNo)
                                 .arg(memberName);
        if (!dialogs().confirmDefaultNo(window(), held))
            return;
    }
    const QString question = circulation::lendQuestion(title, memberName);
    if (!dialogs().confirm(window(), question))
        return;
    // The member's own hold is closed only after the lend has been written; clearing both boxes
    // afterwards empties the labels and shuts the book box at the next idle pass.
    circulation::lend(m_data, *number, memberName, lent, due);
    // The member's own hold of the book ends with the lend.
    holds.bookLent(bookNo, *number);
    m_ui.lendBox->clear();
    m_ui.memberBox->clear();
}

// The return asks before it writes; a missing current loan only beeps.
void LendingPage::Button2Click()
{
    Dataset &qOdunc = m_data.qOdunc();
    if (!archivecommands::hasCurrentBook(qOdunc)) {
        dialogs().beep();
        return;
    }
    const QString question
        = circulation::returnQuestion(qOdunc.asString(QStringLiteral("KitapAdi")));
    if (!dialogs().confirm(window(), question))
        return;
    // The inventory number and title are read before takeBack, so the hold message names the book
    // just taken back whatever row qOdunc stands on afterwards.
    const QString bookNo = qOdunc.asString(QStringLiteral("DemirbasNo"));
    const QString title = qOdunc.asString(QStringLiteral("KitapAdi"));
    circulation::takeBack(m_data, today());
    m_ui.returnBox->clear();
    // A book someone waits for is put aside for them, and the start page lists it as ready.
    if (const std::optional<HoldRow> ready = Holds(m_data.connection()).bookReturned(bookNo)) {
        dialogs().information(window(),
            QStringLiteral("'%1' kitabını %2 (%3) bekliyor: rafa koymadan ona verilmek üzere "
                           "ayırın.")
                .arg(title, ready->memberName)
                .arg(ready->memberNo));
    }
}

// When both boxes stand at LookupPosition, the shelved book of the lend box is taken before the
// loan of the return box; the hold is placed only after QUye has been put on the typed member.
void LendingPage::BtnAyirtClick()
{
    if (!m_holdsAllowed)
        return;
    // The book of the lending box when it is on the shelf, else the loan of the return box.
    Dataset &query1 = m_data.query1();
    Dataset &qOdunc = m_data.qOdunc();
    Dataset *book = nullptr;
    if (caretAtLookup(m_ui.lendBox) && archivecommands::hasCurrentBook(query1))
        book = &query1;
    else if (caretAtLookup(m_ui.returnBox) && archivecommands::hasCurrentBook(qOdunc))
        book = &qOdunc;
    if (!book) {
        dialogs().beep();
        return;
    }
    const std::optional<int> number = memberNumber();
    if (!number)
        return;
    Dataset &qUye = m_data.qUye();
    const bool onMember = qUye.isActive() && qUye.recNo() > 0
        && !qUye.isNull(QStringLiteral("UyeNo"))
        && qUye.asInteger(QStringLiteral("UyeNo")) == *number;
    if (!onMember && !lookUpMember(false))
        return;
    const QString memberName = qUye.asString(QStringLiteral("UyeAdi"));
    const QString bookNo = book->asString(QStringLiteral("DemirbasNo"));
    const QString title = book->asString(QStringLiteral("KitapAdi"));
    Holds holds(m_data.connection());
    // Only HoldRefused is caught here; its two known reasons get texts naming the book or the
    // limit, and any other reason shows the exception's own message.
    try {
        holds.place(*number, bookNo);
    } catch (const HoldRefused &refused) {
        QString text = refused.message();
        if (refused.reason() == HoldRefused::Reason::AlreadyAsked) {
            text = QStringLiteral("'%1' kitabı \"%2\" adlı üye için zaten ayrılmış ya da "
                                  "istenmiş.")
                       .arg(title, memberName);
        } else if (refused.reason() == HoldRefused::Reason::TooMany) {
            text = QStringLiteral("\"%1\" adlı üyenin %2 açık ayırtması var; daha fazlası "
                                  "ayrılamaz.")
                       .arg(memberName)
                       .arg(Holds::kMaxOpenPerMember);
        }
        dialogs().warning(window(), text);
        return;
    }
    // The closing sentence depends on which dataset the book came from: Query1 means the book is
    // on the shelf, QOdunc that it is on loan.
    const QString where = book == &query1
        ? QStringLiteral("Kitap rafta: ona verilmek üzere ayırın.")
        : QStringLiteral("Kitap geri geldiğinde ona ayrılacak.");
    dialogs().information(window(),
        QStringLiteral("'%1' kitabı \"%2\" (%3) için ayrıldı. ").arg(title, memberName).arg(*number)
            + where);
}

} // namespace belvira
