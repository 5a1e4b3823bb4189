/*
 * Edits the current row of the members dataset through field widgets bound to its columns, so each
 * key changes that row directly and the dialog keeps no copy. The record toolbar moves, saves and
 * cancels on the dataset itself, while new and delete go through ToolButton1Click and
 * ToolButton3Click. The dialog filters the events of its four fields to colour the focused one
 * yellow and to refuse typing into a full one-line field. done() puts the row back into browse
 * mode before the window may close.
 */
#include "membereditor.h"

#include "boldtext.h"
#include "capitalizefilter.h"
#include "currentrow.h"
#include "dataset.h"
#include "dbedit.h"
#include "dbmemo.h"
#include "dialogs.h"
#include "editguard.h"
#include "errorguard.h"
#include "fieldcolour.h"
#include "memberloans.h"
#include "recordtoolbar.h"
#include "toolwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {

constexpr int NumberFieldWidth = 100;
constexpr int TextFieldWidth = 340;
constexpr int NoteFieldHeight = 90;

} // namespace

MemberEditor::MemberEditor(Dataset &qUye, QWidget *parent)
    : QDialog(parent)
    , m_members(qUye)
{
    setUpToolWindow(this, u"TForm5"_s, u"Üye Ekle / Düzenle"_s);

    QWidget *fields = createFields();
    QWidget *toolBar = createToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(fields);
    layout->addWidget(toolBar);

    // Tab runs from number to name, address and note, then to the close button.
    setTabOrder(m_number, m_name);
    setTabOrder(m_name, m_address);
    setTabOrder(m_address, m_note);
    setTabOrder(m_note, m_closeButton);
}

MemberEditor::~MemberEditor() = default;

QWidget *MemberEditor::createFields()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"memberFieldsPanel"_s);
    panel->setFrameShape(QFrame::StyledPanel);

    // Each one-line field is bound to one column of m_members, starts white, capitalises what is
    // typed, and reports to this dialog's eventFilter for focus colours and length checks.
    const auto addEdit = [this, panel](const QString &name, const QString &field, int width) {
        auto *edit = new DBEdit(panel);
        edit->setObjectName(name);
        edit->setField(&m_members, field);
        edit->setFixedWidth(width);
        setFieldColour(edit, Qt::white);
        edit->installEventFilter(new CapitalizeFilter(edit));
        // Installed after the capitalisation, so it sees each key first.
        edit->installEventFilter(this);
        return edit;
    };
    m_number = addEdit(u"memberNumberEdit"_s, u"UyeNo"_s, NumberFieldWidth);
    m_name = addEdit(u"memberNameEdit"_s, u"UyeAdi"_s, TextFieldWidth);
    m_address = addEdit(u"memberAddressEdit"_s, u"UyeAdres"_s, TextFieldWidth);

    // The note takes what is typed as it is: no capitalisation here.
    m_note = new DBMemo(panel);
    m_note->setObjectName(u"memberNoteEdit"_s);
    m_note->setField(&m_members, u"UyeAciklama"_s);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setFixedHeight(NoteFieldHeight);
    setFieldColour(m_note, Qt::white);
    // The note gets only this dialog's filter: it takes the focus colours, while
    // refuseOverlongTyping lets its keys pass because it is not a DBEdit.
    m_note->installEventFilter(this);

    auto *heading = new QLabel(u"ÜYENİN:"_s, panel);
    makeBold(heading);
    heading->setBuddy(m_note);
    auto *noteHint = new QLabel(u"Bu alana sadece üye hakkındaki kritik notları yazınız."_s, panel);

    auto *grid = new QGridLayout(panel);
    const auto addRow = [panel, grid](int row, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
    };
    addRow(0, u"Üye No :"_s, m_number);
    addRow(1, u"Adı Soyadı :"_s, m_name);
    addRow(2, u"Adresi :"_s, m_address);

    auto *noteCaption = new QHBoxLayout;
    noteCaption->addWidget(heading);
    noteCaption->addWidget(noteHint, 1);
    grid->addLayout(noteCaption, 3, 0, 1, 2);
    grid->addWidget(m_note, 4, 0, 1, 2);
    return panel;
}

QWidget *MemberEditor::createToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"memberToolBar"_s);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The toolbar acts on m_members itself: Post writes the row's pending changes, Cancel drops
    // them, and the four moves go straight to the dataset.
    m_toolBar = new RecordToolBar(m_members, u"Değişiklikleri Kaydet"_s, u"Geri Al"_s, bar);
    Dataset &members = m_members;
    m_toolBar->onClicked(RecordToolBar::New, [this] { ToolButton1Click(); });
    m_toolBar->onClicked(RecordToolBar::Delete, [this] { ToolButton3Click(); });
    m_toolBar->onClicked(RecordToolBar::Post, [&members] { members.post(); });
    m_toolBar->onClicked(RecordToolBar::Cancel, [&members] { members.cancel(); });
    m_toolBar->onClicked(RecordToolBar::First, [&members] { members.first(); });
    m_toolBar->onClicked(RecordToolBar::Prior, [&members] { members.prior(); });
    m_toolBar->onClicked(RecordToolBar::Next, [&members] { members.next(); });
    m_toolBar->onClicked(RecordToolBar::Last, [&members] { members.last(); });
    layout->addWidget(m_toolBar);

    m_closeButton = new QPushButton(u"Kapat"_s, bar);
    m_closeButton->setObjectName(u"closeButton"_s);
    // Enter in a field must not close the window.
    m_closeButton->setAutoDefault(false);
    // accept() goes through done(), so this button also writes the row before the window closes.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addStretch(1);
    layout->addWidget(m_closeButton);
    return bar;
}

QString MemberEditor::deleteQuestion(const QString &memberName)
{
    // Example: memberName "NAME" gives "'NAME' adlı üyeye ait kayıtlar silinecek. Onaylıyor
    // musunuz?".
    return u"'"_s + memberName + u"' adlı üyeye ait kayıtlar silinecek. Onaylıyor musunuz?"_s;
}

QString MemberEditor::deleteWithLoansQuestion(
    const QString &memberName, const QVector<LoanedBook> &loans)
{
    // The count is loans.size(), and each book then gets its own bullet line with title and
    // inventory number. With two loans the text reads "… 2 kitap var:", then two bullet lines, a
    // blank line and the closing question.
    QString text = u"'"_s + memberName + u"' adlı üyede henüz geri getirilmemiş "_s
        + QString::number(loans.size()) + u" kitap var:\n"_s;
    for (const LoanedBook &book : loans)
        text += u"\n  • "_s + book.title + u" (D.baş No: "_s + book.inventoryNumber + u")"_s;
    text += u"\n\nÜye silinirse bu ödünç kayıtları kimseye bağlı kalmaz. Üye yine de "
            u"silinsin mi?"_s;
    return text;
}

void MemberEditor::ToolButton1Click()
{
    m_number->setFocus();
    m_members.append();
}

void MemberEditor::ToolButton3Click()
{
    // The question names the member that is current once a pending row is settled; there is
    // nobody to ask about on an empty list or a new row left empty.
    if (!settleCurrentRow(m_members)) {
        dialogs().beep();
        return;
    }
    const QString name = m_members.asString(u"UyeAdi"_s);
    // A member who still holds books is not deleted on a quick Enter: the loans would name
    // nobody afterwards.
    const QVector<LoanedBook> loans
        = booksOnLoanTo(m_members.connection(), m_members.value(u"UyeNo"_s));
    // Without loans the plain question is asked; with loans the book list is asked through the
    // confirm that defaults to No.
    const bool confirmed = loans.isEmpty()
        ? dialogs().confirm(this, deleteQuestion(name))
        : dialogs().confirmDefaultNo(this, deleteWithLoansQuestion(name, loans));
    if (confirmed)
        m_members.remove();
}

void MemberEditor::done(int result)
{
    // Every close that reaches done first puts the row into browse mode, whether by accept from
    // the close button or by reject. When runGuarded reports a failure, the window stays open on
    // the row.
    if (!runGuarded([this] { m_members.checkBrowseMode(); }))
        return;
    QDialog::done(result);
}

void MemberEditor::showEvent(QShowEvent *event)
{
    // A field that had the focus when the window was last hidden never saw it go, and one
    // that gets it before the window is active may not hear of it: set the colours here.
    const QList<QWidget *> fields = { m_number, m_name, m_address, m_note };
    for (QWidget *field : fields)
        setFieldColour(field, Qt::white);
    QDialog::showEvent(event);
    // The toolbar buttons are refreshed for whatever row the dataset holds now, which may have
    // changed while the window was hidden.
    m_toolBar->updateButtons();
    m_number->setFocus();
    if (m_number->hasFocus())
        setFieldColour(m_number, Qt::yellow);
}

void MemberEditor::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to the fields (it puts back the row's value); it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key keeps QDialog::keyPressEvent from turning Escape into reject().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MemberEditor::refuseOverlongTyping(QObject *watched, QEvent *event)
{
    // Only key presses on DBEdit fields are judged; the note and all other events pass.
    auto *edit = qobject_cast<DBEdit *>(watched);
    if (!edit || event->type() != QEvent::KeyPress)
        return false;
    const bool typesCharacter = !typedCharacter(static_cast<QKeyEvent *>(event)).isNull();
    // The key passes if it types no character, if a selection would be replaced, or if there is
    // room under maxLength. Example: with maxLength 30, 30 characters and nothing selected, typing
    // 'A' beeps and is swallowed.
    if (!typesCharacter || edit->hasSelectedText() || edit->text().size() < edit->maxLength())
        return false;
    dialogs().beep();
    return true;
}

bool MemberEditor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        setFieldColour(static_cast<QWidget *>(watched), Qt::yellow);
        break;
    case QEvent::FocusOut:
        setFieldColour(static_cast<QWidget *>(watched), Qt::white);
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key before the capitalisation filter or the edit sees it.
        if (refuseOverlongTyping(watched, event))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace belvira
