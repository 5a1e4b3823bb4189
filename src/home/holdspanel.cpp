/*
 * Shows the open requests and holds in a list on the start page, with buttons to accept, decline
 * or remove the chosen one. refresh reads the rows through Holds into m_rows in the same order as
 * the list items, so selected() turns the current row index straight into a HoldRow. updateButtons
 * enables each button from m_allowed and the chosen row's state. Each action makes a Holds on the
 * shared connection, changes that one row, reads the list again and emits decided so that the page
 * can update its counts.
 */
#include "holdspanel.h"

#include "dialogs.h"
#include "errorguard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// Ended gets its text after the switch. Because the switch lists every enumerator, any value
// outside them also ends up as "Bitti".
QString stateText(HoldState state)
{
    switch (state) {
    case HoldState::Requested:
        return u"İstek"_s;
    case HoldState::Held:
        return u"Ayrıldı, kitap bekleniyor"_s;
    case HoldState::Ready:
        return u"Hazır, üyeye verilecek"_s;
    case HoldState::Ended:
        break;
    }
    return u"Bitti"_s;
}
} // namespace

HoldsPanel::HoldsPanel(Connection &connection, QWidget *parent)
    : QGroupBox(u" Ayırtmalar ve İstekler "_s, parent)
    , m_connection(connection)
{
    setObjectName(u"startHolds"_s);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"holdList"_s);
    // Room for five text lines plus 8 pixels. For example, a font height of 16 gives a maximum of
    // 88 pixels.
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 5 + 8);
    m_accept = new QPushButton(u"Kabul Et"_s, this);
    m_accept->setObjectName(u"holdAccept"_s);
    m_decline = new QPushButton(u"Reddet"_s, this);
    m_decline->setObjectName(u"holdDecline"_s);
    m_remove = new QPushButton(u"Ayırtmayı Kaldır"_s, this);
    m_remove->setObjectName(u"holdRemove"_s);
    // Turning off auto-default keeps a focused button from becoming the default button of an
    // enclosing dialog.
    for (QPushButton *b : { m_accept, m_decline, m_remove })
        b->setAutoDefault(false);

    auto buttons = new QVBoxLayout;
    buttons->addWidget(m_accept);
    buttons->addWidget(m_decline);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    auto layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_accept, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(m_decline, &QPushButton::clicked, this, guarded([this] { decline(); }));
    connect(m_remove, &QPushButton::clicked, this, guarded([this] { remove(); }));
    // clear() in refresh also changes the current row, so the buttons are checked again whenever
    // the list is rebuilt.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

QString HoldsPanel::rowText(const HoldRow &hold)
{
    // The member's name is followed by the number in brackets. When the name is empty, only the
    // number is shown.
    const QString member = hold.memberName.isEmpty() ? QString::number(hold.memberNo)
                                                     : hold.memberName + u" ("_s
            + QString::number(hold.memberNo) + u')';
    // A book whose title is empty shows "?" before its number.
    const QString book = (hold.title.isEmpty() ? u"?"_s : hold.title) + u" ("_s + hold.bookNo + u')';
    return hold.date.toString(u"dd.MM.yyyy"_s) + u"   "_s + stateText(hold.state) + u": "_s + book
        + u" — "_s + member;
}

void HoldsPanel::refresh(bool keepSelection)
{
    // The chosen row is taken before clear() and found again by its hold number. If it is no
    // longer open, no row ends up current.
    const std::optional<HoldRow> chosen = keepSelection ? selected() : std::nullopt;
    Holds holds(m_connection);
    // The teacher's decisions first, then what is ready to hand out, then what waits.
    m_rows = holds.inState(HoldState::Requested) + holds.inState(HoldState::Ready)
        + holds.inState(HoldState::Held);
    m_list->clear();
    for (const HoldRow &hold : m_rows) {
        m_list->addItem(rowText(hold));
        if (chosen && hold.number == chosen->number)
            m_list->setCurrentRow(m_list->count() - 1);
    }
    // The placeholder item can't be chosen. With m_rows empty, selected() would reject row 0
    // anyway.
    if (m_rows.isEmpty()) {
        m_list->addItem(u"Bekleyen istek ya da ayırtma yok."_s);
        m_list->item(0)->setFlags(Qt::NoItemFlags);
    }
    // The start page keeps its room for the rest while nobody asks for a book.
    setHidden(m_rows.isEmpty());
    updateButtons();
}

std::optional<HoldRow> HoldsPanel::selected() const
{
    // Rejects -1 (nothing chosen) and any row past m_rows, such as the placeholder.
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row);
}

void HoldsPanel::setAllowed(bool allowed)
{
    m_allowed = allowed;
    updateButtons();
}

void HoldsPanel::updateButtons()
{
    // Without the right, the panel acts as if nothing were chosen, so all three buttons stay
    // disabled.
    const std::optional<HoldRow> hold = m_allowed ? selected() : std::nullopt;
    // Accept and decline apply only to requests. Remove applies to the held and ready rows, which
    // are the only other states the list holds.
    m_accept->setEnabled(hold && hold->state == HoldState::Requested);
    m_decline->setEnabled(hold && hold->state == HoldState::Requested);
    m_remove->setEnabled(hold && hold->state != HoldState::Requested);
}

void HoldsPanel::accept()
{
    // Accepting asks for no confirmation. The list is then read without keeping the selection.
    if (const std::optional<HoldRow> hold = selected()) {
        Holds(m_connection).accept(hold->number);
        refresh();
        Q_EMIT decided();
    }
}

void HoldsPanel::decline()
{
    const std::optional<HoldRow> hold = selected();
    // The question names the member and the title as the row has them, and either may be empty.
    // Nothing changes unless the user confirms.
    if (!hold
        || !dialogs().confirmDefaultNo(this,
            u"'"_s + hold->memberName + u"' adlı üyenin '"_s + hold->title
                + u"' isteği reddedilsin mi?"_s))
        return;
    Holds(m_connection).decline(hold->number);
    refresh();
    Q_EMIT decided();
}

void HoldsPanel::remove()
{
    const std::optional<HoldRow> hold = selected();
    // As with decline, the hold is only removed once the user confirms.
    if (!hold
        || !dialogs().confirmDefaultNo(this,
            u"'"_s + hold->title + u"' kitabının '"_s + hold->memberName
                + u"' için ayırtması kaldırılsın mı?"_s))
        return;
    Holds(m_connection).remove(hold->number);
    refresh();
    Q_EMIT decided();
}

} // namespace belvira
