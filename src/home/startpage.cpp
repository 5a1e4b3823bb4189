/*
 * Builds the start page: a school and class heading, the page buttons allowed by the user's
 * rights, the library's counts, the backup state, the latest returns and the loans due soonest, a
 * first-steps guide and the holds panel. Everything is read again by refresh each time the page is
 * shown, through LibrarySummary on the LibraryData connection; the school and backup details come
 * from the m_school and m_backup callbacks when they are set. While the page is shown, a timer
 * reads the holds and counts again every 30 seconds, and hiding the page stops it. followRights
 * maps each button's right name to its visibility.
 */
#include "startpage.h"

#include "boldtext.h"
#include "clock.h"
#include "error.h"
#include "errorguard.h"
#include "holdspanel.h"
#include "librarydata.h"
#include "librarysummary.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// The red of the loans page, for loans that are due today or earlier.
const QColor dueRed(Qt::red);
// Both lists show at most this many entries and are sized for one line more.
constexpr int listLength = 5;

/** Each page button, its caption and the stored name whose right it follows. */
struct ButtonDef
{
    // Used as the button's object name and as its key in m_buttons and m_allowed.
    const char16_t *name;
    const char16_t *caption;
    const char16_t *right;
};
// The lending page goes by its command, as the left panel's button does; the other pages by
// their "Menü" entries, the names rights are granted on for them.
constexpr ButtonDef buttonDefs[] = {
    { u"startLendingButton", u"Kitap Ver/Al", u"KitapAlVer" },
    { u"startBookListButton", u"Kitap Listesi", u"KitapListesi1" },
    { u"startMembersButton", u"Üye Listesi", u"Uyeler1" },
    { u"startLoansButton", u"Üyelerdeki Kitaplar", u"UyelerdekiKitaplar2" },
    { u"startArchiveButton", u"Arşiv", u"Arsiv1" },
    { u"startStatisticsButton", u"İstatistikler", u"Istatistikler1" },
};

QString dateText(const QDate &date)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(date, u"dd.MM.yyyy"_s);
}

// Labels draw their text in the WindowText colour, so only that role of the widget's own palette
// is changed.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

QLabel *wrappedLabel(const QString &name, QWidget *parent)
{
    auto label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}
} // namespace

// The names come in the order of buttonDefs, which is also the order of the buttons on the page.
QStringList StartPage::buttonNames()
{
    QStringList names;
    for (const ButtonDef &def : buttonDefs)
        names.append(QString::fromUtf16(def.name));
    return names;
}

StartPage::StartPage(LibraryData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(u"StartPage"_s);

    m_schoolLabel = wrappedLabel(u"startSchoolLabel"_s, this);
    QFont big = m_schoolLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_schoolLabel->setFont(big);
    m_classLabel = wrappedLabel(u"startClassLabel"_s, this);

    auto countsBox = new QGroupBox(u" Kütüphanenin Durumu "_s, this);
    countsBox->setObjectName(u"startCountsBox"_s);
    auto counts = new QGridLayout(countsBox);
    m_books = addCount(counts, 0, u"Raftaki kitaplar:"_s, u"StartBooksCount"_s);
    m_members = addCount(counts, 1, u"Üyeler:"_s, u"StartMembersCount"_s);
    m_loans = addCount(counts, 2, u"Ödünçteki kitaplar:"_s, u"StartLoansCount"_s);
    m_overdue = addCount(counts, 3, u"İade günü gelen ya da geçen:"_s, u"StartOverdueCount"_s);
    m_archive = addCount(counts, 4, u"Arşivdeki kitaplar:"_s, u"StartArchiveCount"_s);
    m_openHolds = addCount(counts, 5, u"Açık ayırtmalar:"_s, u"StartHoldsCount"_s);
    // The empty third column takes the spare width, keeping each caption next to its number.
    counts->setColumnStretch(2, 1);

    auto backupBox = new QGroupBox(u" Yedekleme "_s, this);
    auto backupLayout = new QVBoxLayout(backupBox);
    m_lastBackup = wrappedLabel(u"StartLastBackup"_s, backupBox);
    m_backupFailure = wrappedLabel(u"startBackupFailure"_s, backupBox);
    setTextColour(m_backupFailure, dueRed);
    // The failure label stays hidden until showBackupState finds a failure to report.
    m_backupFailure->hide();
    backupLayout->addWidget(m_lastBackup);
    backupLayout->addWidget(m_backupFailure);
    backupLayout->addStretch(1);

    auto topRow = new QHBoxLayout;
    topRow->addWidget(countsBox, 1);
    topRow->addWidget(backupBox, 1);

    // The lists only display entries: they take no selection and no focus. Their height fits
    // listLength + 1 text lines plus 8 pixels.
    const auto makeList = [this](const QString &title, const QString &name, QListWidget *&list) {
        auto box = new QGroupBox(title, this);
        list = new QListWidget(box);
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setMaximumHeight(list->fontMetrics().height() * (listLength + 1) + 8);
        auto layout = new QVBoxLayout(box);
        layout->addWidget(list);
        return box;
    };
    auto listsRow = new QHBoxLayout;
    listsRow->addWidget(makeList(u" Son İadeler "_s, u"startLatestReturns"_s, m_returns), 1);
    listsRow->addWidget(
        makeList(u" İade Günü En Yakın Ödünçler "_s, u"startDueSoonest"_s, m_due), 1);

    m_guide = wrappedLabel(u"startGuide"_s, this);
    m_guide->setFrameShape(QFrame::StyledPanel);
    m_guide->setMargin(8);
    m_rightsNote = wrappedLabel(u"startRightsNote"_s, this);
    m_rightsNote->setText(
        u"Bu kullanıcıya henüz kitap verme yetkisi verilmemiş. Yetkiyi bir yönetici "
        u"«KULLANICI YETKİLERİ → Kullanıcı Ayarları» penceresinde kullanıcıyı seçip "
        u"«Yetki Ver» ile açar."_s);
    // Shown only when setButtonAllowed refuses the lending button.
    m_rightsNote->hide();

    auto buttons = new QHBoxLayout;
    for (const ButtonDef &def : buttonDefs) {
        auto button = new QPushButton(QString::fromUtf16(def.caption), this);
        button->setObjectName(QString::fromUtf16(def.name));
        button->setMinimumHeight(36);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        m_buttons.insert(button->objectName(), button);
        // Every button starts out allowed until followRights or setButtonAllowed says otherwise.
        m_allowed.insert(button->objectName(), true);
    }
    buttons->addStretch(1);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_schoolLabel);
    layout->addWidget(m_classLabel);
    layout->addLayout(buttons);
    layout->addWidget(m_rightsNote);
    layout->addWidget(m_guide);
    layout->addLayout(topRow);
    layout->addLayout(listsRow);
    m_holds = new HoldsPanel(data.connection(), this);
    // A decision on a request changes the count of open holds beside the list.
    connect(m_holds, &HoldsPanel::decided, this, [this] { runGuarded([this] { showCounts(); }); });
    // Students ask through the catalogue while the teacher has this page open: their requests
    // are read again every half minute while it is shown.
    m_holdsPoll = new QTimer(this);
    m_holdsPoll->setObjectName(u"startHoldsPoll"_s);
    // 30000 milliseconds is the half minute mentioned above.
    m_holdsPoll->setInterval(30000);
    connect(m_holdsPoll, &QTimer::timeout, this, [this] { pollHolds(); });
    layout->addWidget(m_holds);
    layout->addStretch(1);
}

// Puts the caption in column 0 and a bold, right-aligned value in column 1 of the given row. The
// value starts as "0", and its label is returned for later updates.
QLabel *StartPage::addCount(QGridLayout *grid, int row, const QString &caption, const QString &name)
{
    auto value = new QLabel(u"0"_s, this);
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeBold(value);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

QPushButton *StartPage::button(const QString &name) const
{
    // An unknown name gives a null pointer.
    return m_buttons.value(name);
}

void StartPage::setButtonAllowed(const QString &name, bool allowed)
{
    // An unknown name changes no button. For the lending name, the rights note follows the allowed
    // flag either way.
    if (QPushButton *b = button(name)) {
        m_allowed[name] = allowed;
        b->setVisible(allowed);
    }
    if (name == u"startLendingButton"_s)
        m_rightsNote->setVisible(!allowed);
}

void StartPage::followRights(const std::function<bool(const QString &)> &granted)
{
    // Each button asks granted about its own right name from buttonDefs.
    for (const ButtonDef &def : buttonDefs)
        setButtonAllowed(QString::fromUtf16(def.name), granted(QString::fromUtf16(def.right)));
}

void StartPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is read in full on every show, and polling starts after that, so the first poll
    // comes half a minute later.
    runGuarded([this] { refresh(); });
    m_holdsPoll->start();
}

void StartPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_holdsPoll->stop();
}

void StartPage::pollHolds()
{
    // A failed look loses nothing and the next one tries again: logged, without a beep every
    // half minute while a server is away.
    try {
        // Keeping the selection stops the teacher's chosen row from being lost on every poll.
        m_holds->refresh(true);
        showCounts();
    } catch (const DbError &e) {
        qWarning("start page: the requests could not be read again: %s",
            qUtf8Printable(e.message()));
    }
}

void StartPage::setHoldsAllowed(bool allowed)
{
    m_holds->setAllowed(allowed);
}

void StartPage::refresh()
{
    // Without the callback, the heading labels keep whatever they showed before. An empty school
    // name falls back to "Belvira", and an empty class name hides its label.
    if (m_school) {
        const auto [school, className] = m_school();
        m_schoolLabel->setText(school.isEmpty() ? u"Belvira"_s : school);
        m_classLabel->setText(className);
        m_classLabel->setVisible(!className.isEmpty());
    }

    // The counts are kept because the guide depends on how many books are on loan.
    const LibrarySummary::Counts c = showCounts();
    m_holds->refresh();

    Connection &connection = m_data.connection();
    const QDate day = today();

    m_returns->clear();
    const QList<LibrarySummary::Return> returns
        = LibrarySummary::latestReturns(connection, listLength);
    for (const LibrarySummary::Return &r : returns)
        m_returns->addItem(dateText(r.date) + u"   "_s + r.title + u" — "_s + r.member);
    if (returns.isEmpty())
        m_returns->addItem(u"Henüz iade edilen kitap yok."_s);

    m_due->clear();
    const QList<LibrarySummary::Loan> loans = LibrarySummary::dueSoonest(connection, listLength);
    for (const LibrarySummary::Loan &loan : loans) {
        auto item = new QListWidgetItem(dateText(loan.due) + u"   "_s + loan.number + u" "_s
                + loan.title + u" — "_s + loan.member,
            m_due);
        // Loans due today or earlier are drawn in red, which matches the overdue count.
        if (loan.due <= day)
            item->setForeground(dueRed);
    }
    if (loans.isEmpty())
        m_due->addItem(u"Ödünçte kitap yok."_s);

    // The guide appears only when no book is on loan and no return is listed at all.
    showGuide(c.onLoan == 0 && returns.isEmpty());
    showBackupState();
}

LibrarySummary::Counts StartPage::showCounts()
{
    const LibrarySummary::Counts c = LibrarySummary::counts(m_data.connection(), today());
    m_books->setText(QString::number(c.onShelf));
    m_members->setText(QString::number(c.members));
    m_loans->setText(QString::number(c.onLoan));
    m_overdue->setText(QString::number(c.overdue));
    m_archive->setText(QString::number(c.archived));
    m_openHolds->setText(QString::number(c.openHolds));
    // With nothing overdue, the label goes back to the page palette's normal text colour.
    setTextColour(m_overdue, c.overdue > 0 ? dueRed : palette().color(QPalette::WindowText));
    return c;
}

void StartPage::showGuide(bool nothingLentYet)
{
    m_guide->setVisible(nothingLentYet);
    if (!nothingLentYet)
        return;
    m_guide->setText(
        u"Kütüphanede henüz ödünç verilmiş bir kitap yok. Başlamak için önce «Kitap Listesi» "
        u"sayfasında «Yeni Kayıt Ekle» ile kitaplarınızı girin, sonra «Üye Listesi» sayfasında "
        u"öğrencilerinizi üye olarak kaydedin. Ardından «Kitap Ver/Al» sayfasında üye numarasını "
        u"ve kitabın dört haneli demirbaş numarasını yazıp «Ödünç Kitap Ver» düğmesine basın."_s);
}

// Counts the days from the backup's date to today. For example, a backup from the day before gives
// 1 and "dün (…)", and one from four days back gives "4 gün önce (…)". A negative count means the
// backup is dated after today.
QString StartPage::backupAgeText(const QDateTime &last, const QDate &today)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const qint64 days = last.date().daysTo(today);
    const QString when = turkish.toString(last, u"dd.MM.yyyy HH:mm"_s);
    if (days < 0)
        return u"%1 tarihli (bilgisayarın bugünkü tarihinden sonra; tarih ayarını denetleyin)"_s
            .arg(when);
    if (days == 0)
        return u"bugün (%1)"_s.arg(when);
    if (days == 1)
        return u"dün (%1)"_s.arg(when);
    return u"%1 gün önce (%2)"_s.arg(days).arg(when);
}

void StartPage::showBackupState()
{
    // Without the callback, a default-constructed BackupState is shown.
    const BackupState state = m_backup ? m_backup() : BackupState();
    const QDate day = today();
    bool warning = false;
    const QString folder = QDir::toNativeSeparators(state.folder);
    // There are three cases: no backup at all, a backup whose folder is gone, or an age checked
    // against warningDays.
    if (!state.last.isValid()) {
        warning = true;
        m_lastBackup->setText(u"Uyarı: veritabanının henüz hiç yedeği alınmadı."_s);
    } else if (state.folderGone) {
        warning = true;
        m_lastBackup->setText(
            u"Uyarı: son yedeğin alındığı klasör bulunamıyor: %1 (%2). Yedek alınması önerilir."_s
                .arg(folder, backupAgeText(state.last, day)));
    } else {
        const QString age = backupAgeText(state.last, day);
        const qint64 days = state.last.date().daysTo(day);
        // A backup dated after today tells of a wrong clock: its age says nothing sure.
        warning = days > state.warningDays || days < 0;
        // With warningDays 7, a backup 8 days old gets the warning text, but one exactly 7 days
        // old does not. A negative age is coloured as a warning but keeps the plain text, where
        // backupAgeText adds its clock note.
        QString text = days > state.warningDays
            ? u"Uyarı: son yedek %1 alındı; %2 günden eski. Yedek alınması önerilir."_s.arg(age)
                  .arg(state.warningDays)
            : u"Son yedek: %1."_s.arg(age);
        if (!folder.isEmpty())
            text += u"\nKlasör: "_s + folder;
        m_lastBackup->setText(text);
    }
    // The warning flag is stored on the label as a property, alongside its colour.
    m_lastBackup->setProperty("warning", warning);
    setTextColour(m_lastBackup, warning ? dueRed : palette().color(QPalette::WindowText));

    // A failed automatic backup is reported in its own label, next to the age of the last backup
    // that worked.
    const bool failed = !state.failure.isEmpty();
    m_backupFailure->setVisible(failed);
    if (failed) {
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        m_backupFailure->setText(u"Uyarı: %1 tarihindeki otomatik yedekleme yapılamadı: %2"_s.arg(
            turkish.toString(state.failedAt, u"dd.MM.yyyy HH:mm"_s), state.failure));
    }
}

} // namespace belvira
