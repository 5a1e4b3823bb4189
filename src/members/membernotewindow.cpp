/*
 * Shows the current member's note in one large editable memo bound to the UyeAciklama column of
 * the members dataset. The dialog closes only once that row is back in browse mode.
 */
#include "membernotewindow.h"

#include "dataset.h"
#include "dbmemo.h"
#include "errorguard.h"
#include "fieldcolour.h"
#include "toolwindow.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

MemberNoteWindow::MemberNoteWindow(Dataset &qUye, QWidget *parent)
    : QDialog(parent)
    , m_members(qUye)
{
    setUpToolWindow(this, u"TForm6"_s, u" Üye Hakkında Görüşler"_s);
    resize(380, 260);

    m_note = new DBMemo(this);
    m_note->setObjectName(u"memberNoteText"_s);
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed light blue background marks the note; the colour does not follow the focus.
    setFieldColour(m_note, QColor(227, 234, 249));
    m_note->setField(&qUye, u"UyeAciklama"_s);

    m_closeButton = new QPushButton(u"Kapat"_s, this);
    m_closeButton->setObjectName(u"closeButton"_s);
    // Enter belongs to the note (a new line), never to the button.
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_note, 1);
    layout->addWidget(m_closeButton);
}

MemberNoteWindow::~MemberNoteWindow() = default;

void MemberNoteWindow::done(int result)
{
    // When runGuarded reports a failure, the window stays open on the note.
    if (!runGuarded([this] { m_members.checkBrowseMode(); }))
        return;
    QDialog::done(result);
}

} // namespace belvira
