#include "lendingpage.h"

#include "archivecommands.h"
#include "circulation.h"
#include "clock.h"
#include "dataset.h"
#include "dbmemo.h"
#include "dbtext.h"
#include "dialogs.h"
#include "editguard.h"
#include "errorguard.h"
#include "hint.h"
#include "librarydata.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace belvira {

namespace {
/** The width of the captions before both inventory-number boxes, so that the boxes line up. */
constexpr int CaptionWidth = 90;

QToolButton *makeSpeedButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon,
    const QString &shortHint, const QString &longHint)
{
    auto button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(shortHint);
    button->setStatusTip(longHint);
    // Speed buttons never take the focus, so pressing one does not count as leaving a box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *makeLargeButton(QWidget *parent, const QString &name, const QString &text,
    const QString &shortHint, const QString &longHint)
{
    QPushButton *button = makeButton(parent, name, text, shortHint, longHint);
    button->setMinimumSize(200, 32);
    return button;
}

/** "KİTABIN:" over "Alan Kodu", the caption of both inventory-number boxes. */
QWidget *bookBoxCaption(QWidget *parent)
{
    auto caption = new QWidget(parent);
    auto layout = new QVBoxLayout(caption);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto heading = new QLabel(QStringLiteral("KİTABIN:"), caption);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Alan Kodu"), caption));
    return caption;
}

QLineEdit *makeNumberBox(QWidget *parent, const QString &name, int maxLength)
{
    auto box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // A paste brings no more than keys can type: no control characters, no NUL.
    guardEditText(box, refuseUntypableCharacters);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return box;
}
} // namespace

LendingPage::LendingPage(LibraryData &data, QWidget *parent)
    : Page(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("Panel11"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("lendingTabs"));
    layout->addWidget(m_tabs);

    auto sheet = new QWidget(m_tabs);
    sheet->setObjectName(QStringLiteral("lendingSheet"));
    m_tabs->addTab(sheet, QStringLiteral("ÜYE ÖDÜNÇ KİTAP"));
    auto columns = new QHBoxLayout(sheet);
    auto left = new QVBoxLayout;
    left->addWidget(createLendGroup(sheet));
    left->addWidget(createReturnGroup(sheet));
    left->addStretch(1);
    auto right = new QVBoxLayout;
    right->addWidget(createLendDetails(sheet));
    right->addWidget(createReturnDetails(sheet));
    right->addStretch(1);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    connectHandlers();
    updateIdleState();
}

LendingPage::~LendingPage()
{
    // The boxes outlive this part of the page while its children are deleted; the focus
    // leaving them then is no user leaving a box.
    for (QLineEdit *box : { m_memberBox, m_lendBox, m_returnBox })
        box->removeEventFilter(this);
}

DBText *LendingPage::addDataRow(QWidget *group, const QString &caption, const QString &name,
    Dataset *dataset, const QString &field)
{
    auto text = new DBText(group);
    text->setObjectName(name);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    // Room for an inventory number or a short name; a long title is cut at the group's edge
    // rather than widening the page past a 1024-pixel screen.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 9);
    text->setField(dataset, field);
    static_cast<QFormLayout *>(group->layout())->addRow(caption, text);
    return text;
}

QWidget *LendingPage::createLendGroup(QWidget *parent)
{
    auto group = new QGroupBox(QStringLiteral("Ödünç Kitap Ver"), parent);
    group->setObjectName(QStringLiteral("lendGroup"));
    auto layout = new QVBoxLayout(group);
    auto grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, CaptionWidth);
    layout->addLayout(grid);

    auto memberCaption = new QLabel(QStringLiteral("ÜYE NO"), group);
    QFont bold = memberCaption->font();
    bold.setBold(true);
    memberCaption->setFont(bold);
    m_memberBox = makeNumberBox(group, QStringLiteral("Edit3"), 32767);
    memberCaption->setBuddy(m_memberBox);
    m_findMember
        = makeSpeedButton(group, QStringLiteral("SpeedButton1"), QStyle::SP_FileDialogContentsView,
            QStringLiteral("Bul"), QStringLiteral("Üye no'yu girdikten sonra Enter tuşuna basın."));
    grid->addWidget(memberCaption, 0, 0);
    grid->addWidget(m_memberBox, 0, 1);
    grid->addWidget(m_findMember, 0, 2);

    auto memberInfo = new QGroupBox(QStringLiteral(" ÜYE BİLGİLERİ "), group);
    memberInfo->setObjectName(QStringLiteral("memberInfoGroup"));
    memberInfo->setLayout(new QFormLayout);
    Dataset *qUye = &m_data.qUye();
    m_memberNumber = addDataRow(memberInfo, QStringLiteral("Üye No :"), QStringLiteral("DBText20"),
        qUye, QStringLiteral("UyeNo"));
    m_memberName = addDataRow(memberInfo, QStringLiteral("Adı Soyadı :"),
        QStringLiteral("DBText16"), qUye, QStringLiteral("UyeAdi"));
    m_memberNote = new DBMemo(memberInfo);
    m_memberNote->setObjectName(QStringLiteral("DBMemo2"));
    m_memberNote->setReadOnly(true);
    m_memberNote->setField(qUye, QStringLiteral("UyeAciklama"));
    m_memberNote->hide();
    grid->addWidget(memberInfo, 0, 3, 2, 1);

    m_lendBox = makeNumberBox(group, QStringLiteral("Edit2"), 7);
    m_clearLend = makeSpeedButton(group, QStringLiteral("SpeedButton2"),
        QStyle::SP_DialogResetButton, QStringLiteral("Temizle"), QStringLiteral("Temizle"));
    grid->addWidget(bookBoxCaption(group), 1, 0);
    grid->addWidget(m_lendBox, 1, 1);
    grid->addWidget(m_clearLend, 1, 2);
    grid->setColumnStretch(3, 1);

    auto bottom = new QHBoxLayout;
    auto dates = new QFormLayout;
    m_lentOn = new QLabel(QStringLiteral("..."), group);
    m_lentOn->setObjectName(QStringLiteral("Label26"));
    m_dueOn = new QLabel(QStringLiteral("..."), group);
    m_dueOn->setObjectName(QStringLiteral("Label27"));
    for (QLabel *label : { m_lentOn, m_dueOn })
        label->setFont(bold);
    dates->addRow(QStringLiteral("Ödünç Verildiği Tarih (Bugün) :"), m_lentOn);
    dates->addRow(QStringLiteral("İade Edilmesi Gereken Tarih :"), m_dueOn);
    bottom->addLayout(dates);
    bottom->addStretch(1);
    m_lendButton
        = makeLargeButton(group, QStringLiteral("Button1"), QStringLiteral("Ödünç Kitap Ver"),
            QStringLiteral("Kitabı Ver"), QStringLiteral("Belirtilen kitabı üyeye ver"));
    bottom->addWidget(m_lendButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    return group;
}

QWidget *LendingPage::createReturnGroup(QWidget *parent)
{
    auto group = new QGroupBox(QStringLiteral("Kitabı Geri Al"), parent);
    group->setObjectName(QStringLiteral("returnGroup"));
    auto layout = new QVBoxLayout(group);
    auto grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, CaptionWidth);
    layout->addLayout(grid);

    m_returnBox = makeNumberBox(group, QStringLiteral("Edit5"), 7);
    m_clearReturn = makeSpeedButton(group, QStringLiteral("SpeedButton3"),
        QStyle::SP_DialogResetButton, QStringLiteral("Temizle"), QStringLiteral("Temizle"));
    grid->addWidget(bookBoxCaption(group), 0, 0, Qt::AlignTop);
    grid->addWidget(m_returnBox, 0, 1, Qt::AlignTop);
    grid->addWidget(m_clearReturn, 0, 2, Qt::AlignTop);

    auto borrower = new QGroupBox(QStringLiteral(" ÜYENİN "), group);
    borrower->setObjectName(QStringLiteral("borrowerGroup"));
    borrower->setLayout(new QFormLayout);
    Dataset *qOdunc = &m_data.qOdunc();
    m_borrowerNumber = addDataRow(borrower, QStringLiteral("Üye No :"), QStringLiteral("DBText14"),
        qOdunc, QStringLiteral("OgrenciNo"));
    m_borrowerName = addDataRow(borrower, QStringLiteral("Adı Soyadı :"),
        QStringLiteral("DBText13"), qOdunc, QStringLiteral("OgrenciAdi"));
    grid->addWidget(borrower, 0, 3);
    grid->setColumnStretch(3, 1);

    auto bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_returnButton
        = makeLargeButton(group, QStringLiteral("Button2"), QStringLiteral("Kitabı Geri Al"),
            QStringLiteral("Kitabı Al"), QStringLiteral("Belirtilen kitabı geri al"));
    bottom->addWidget(m_returnButton);
    layout->addLayout(bottom);
    m_returnDetails = { m_borrowerNumber, m_borrowerName };
    return group;
}

QWidget *LendingPage::createLendDetails(QWidget *parent)
{
    auto group = new QGroupBox(QStringLiteral(" ÖDÜNÇ KİTAP DETAYLARI "), parent);
    group->setObjectName(QStringLiteral("lendDetailsGroup"));
    group->setLayout(new QFormLayout);
    Dataset *query1 = &m_data.query1();
    const auto add = [&](const QString &caption, const char *name, const char *field) {
        m_lendDetails.append(addDataRow(
            group, caption, QString::fromLatin1(name), query1, QString::fromLatin1(field)));
    };
    add(QStringLiteral("Adı :"), "lendTitleText", "KitapAdi");
    add(QStringLiteral("Demirbaş No :"), "lendNumberText", "DemirbasNo");
    add(QStringLiteral("Yazarı :"), "lendAuthorText", "Yazari");
    add(QStringLiteral("Çeviren :"), "lendTranslatorText", "Ceviren");
    add(QStringLiteral("Basım Yılı :"), "lendYearText", "BasimYili");
    add(QStringLiteral("Türü :"), "lendKindText", "BasimYeri");
    add(QStringLiteral("Sayfası :"), "lendPagesText", "Sayfa");
    return group;
}

QWidget *LendingPage::createReturnDetails(QWidget *parent)
{
    auto group = new QGroupBox(QStringLiteral(" İADE EDİLEN KİTAP DETAYLARI "), parent);
    group->setObjectName(QStringLiteral("returnDetailsGroup"));
    group->setLayout(new QFormLayout);
    Dataset *qOdunc = &m_data.qOdunc();
    const auto add = [&](const QString &caption, const char *name, const char *field) {
        m_returnDetails.append(addDataRow(
            group, caption, QString::fromLatin1(name), qOdunc, QString::fromLatin1(field)));
    };
    add(QStringLiteral("Adı :"), "returnTitleText", "KitapAdi");
    add(QStringLiteral("Demirbaş No :"), "returnNumberText", "DemirbasNo");
    add(QStringLiteral("Yazarı :"), "returnAuthorText", "Yazari");
    return group;
}

void LendingPage::connectHandlers()
{
    m_memberBox->installEventFilter(this);
    m_lendBox->installEventFilter(this);
    m_returnBox->installEventFilter(this);
    connect(m_findMember, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton1Click(); }));
    connect(m_clearLend, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton2Click(); }));
    connect(m_clearReturn, &QToolButton::clicked, this,
        guarded([this](auto &&...) { SpeedButton3Click(); }));
    connect(
        m_lendBox, &QLineEdit::textChanged, this, guarded([this](auto &&...) { Edit2Change(); }));
    connect(
        m_returnBox, &QLineEdit::textChanged, this, guarded([this](auto &&...) { Edit5Change(); }));
    connect(
        m_lendButton, &QPushButton::clicked, this, guarded([this](auto &&...) { Button1Click(); }));
    connect(m_returnButton, &QPushButton::clicked, this,
        guarded([this](auto &&...) { Button2Click(); }));
}

void LendingPage::setLoanPeriod(std::function<std::optional<int>()> period)
{
    m_loanPeriod = std::move(period);
}

void LendingPage::setShowMemberNote(std::function<void()> show)
{
    m_showMemberNote = std::move(show);
}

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

void LendingPage::activate()
{
    m_lentOn->setText(dateText(today()));
}

bool LendingPage::caretAtLookup(const QLineEdit *box)
{
    return box->cursorPosition() == LookupPosition;
}

void LendingPage::showOrEmpty(const QList<DBText *> &labels, bool show)
{
    for (DBText *label : labels) {
        if (show)
            label->refresh(); // a label emptied earlier shows its row again
        else if (!label->text().isEmpty())
            label->clear();
    }
}

void LendingPage::updateIdleState()
{
    const bool bookAtLookup = caretAtLookup(m_lendBox);
    showOrEmpty(m_lendDetails, bookAtLookup);
    if (!bookAtLookup && m_dueOn->text() != QLatin1String("..."))
        m_dueOn->setText(QStringLiteral("..."));

    const bool hasMember = !m_memberBox->text().isEmpty();
    showOrEmpty({ m_memberNumber, m_memberName }, hasMember);
    showOrEmpty(m_returnDetails, caretAtLookup(m_returnBox));

    const auto enable = [](QWidget *w, bool on) {
        if (w->isEnabled() != on)
            w->setEnabled(on);
    };
    enable(m_lendButton, bookAtLookup && hasMember);
    enable(m_returnButton, caretAtLookup(m_returnBox));
    enable(m_findMember, hasMember);
    enable(m_clearLend, !m_lendBox->text().isEmpty());
    enable(m_clearReturn, !m_returnBox->text().isEmpty());
    enable(m_lendBox, hasMember);

    // Window colour while the box can be typed into, button face while it cannot.
    const QColor background = palette().color(hasMember ? QPalette::Base : QPalette::Button);
    if (m_lendBox->palette().color(QPalette::Base) != background) {
        QPalette boxPalette = m_lendBox->palette();
        boxPalette.setColor(QPalette::Base, background);
        m_lendBox->setPalette(boxPalette);
    }
}

bool LendingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_memberBox && !m_memberBox->text().isEmpty()) {
                updateIdleState(); // opens the book box, which is where Enter leads
                m_lendBox->setFocus(Qt::TabFocusReason);
            }
            // In the inventory-number boxes a scanner's Enter ends the number and nothing more.
            if (watched == m_memberBox || watched == m_lendBox || watched == m_returnBox)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_memberBox) {
        // Only the focus moving to another control is leaving the box, not another window
        // (a message box, the note window) coming to the front.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !m_leavingMemberBox) {
            m_leavingMemberBox = true;
            runGuarded([this] { Edit3Exit(); });
            m_leavingMemberBox = false;
        }
    }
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

void LendingPage::refocusMemberBox()
{
    // Asked for while the focus is on its way to another control: it is put back once that
    // move has ended.
    QMetaObject::invokeMethod(
        m_memberBox, [box = m_memberBox] { box->setFocus(Qt::OtherFocusReason); },
        Qt::QueuedConnection);
}

std::optional<int> LendingPage::memberNumber()
{
    bool ok = false;
    const int number = m_memberBox->text().trimmed().toInt(&ok);
    if (!ok) {
        refuse(memberNumberRefusalText());
        return std::nullopt;
    }
    return number;
}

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
    m_memberBox->clear();
    if (refocus)
        refocusMemberBox();
    return false;
}

void LendingPage::Edit3Exit()
{
    // The member is looked up first, so that the note offered is the note of the member whose
    // number was typed, not of the one found before.
    if (m_memberBox->text().isEmpty() || !lookUpMember(true))
        return;
    if (m_memberNote->toPlainText().isEmpty())
        return;
    const auto answer = dialogs().message(window(), QCoreApplication::applicationName(),
        memberNoteQuestion(), Dialogs::Icon::Information, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && m_showMemberNote)
        m_showMemberNote();
}

void LendingPage::SpeedButton1Click()
{
    if (!m_memberBox->text().isEmpty())
        lookUpMember(false);
}

void LendingPage::SpeedButton2Click()
{
    m_lendBox->clear();
}

void LendingPage::SpeedButton3Click()
{
    m_returnBox->clear();
}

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

void LendingPage::Edit2Change()
{
    if (!lookUpBook(m_lendBox, m_data.query1(), bookNotFoundText()))
        return;
    if (caretAtLookup(m_lendBox)) {
        if (const std::optional<QDate> due = dueDateFromToday())
            m_dueOn->setText(dateText(*due));
    }
}

void LendingPage::Edit5Change()
{
    lookUpBook(m_returnBox, m_data.qOdunc(), loanNotFoundText());
}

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
    if (!onMember && !lookUpMember(false))
        return;

    const QString format = QStringLiteral("dd.MM.yyyy");
    QDate lent = QDate::fromString(m_lentOn->text(), format);
    if (!lent.isValid())
        lent = today();
    QDate due = QDate::fromString(m_dueOn->text(), format);
    if (!due.isValid()) {
        const std::optional<QDate> computed = dueDateFromToday();
        if (!computed)
            return;
        due = *computed;
        m_dueOn->setText(dateText(due));
    }

    const QString memberName = qUye.asString(QStringLiteral("UyeAdi"));
    const QString question
        = circulation::lendQuestion(query1.asString(QStringLiteral("KitapAdi")), memberName);
    if (!dialogs().confirm(window(), question))
        return;
    circulation::lend(m_data, *number, memberName, lent, due);
    m_lendBox->clear();
    m_memberBox->clear();
}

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
    circulation::takeBack(m_data, today());
    m_returnBox->clear();
}

} // namespace belvira
