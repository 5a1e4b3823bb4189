/*
 * Shows the event log in a dialog: a filter panel and a grid share a splitter, and load refills
 * the grid from EventLogQueries. The constructor sets the date span and calls FormShow, which
 * fills the user box and makes the first listing. Only after that are the change signals
 * connected, so these set-up values do not light the filter button. Filtering reads the boxes
 * through filter(). Deleting removes what the boxes select, writes a log line about it and reloads
 * m_shown, the filter of the listing already on screen.
 */
#include "logviewer.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "usercontrol.h"
#include "userlistwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString kShownTime = u"dd.MM.yyyy HH:mm:ss"_s;

/** A stored stamp as the grid shows it; a stamp that is not a time shows as stored. */
QString shownStamp(const QString &stamp)
{
    const QDateTime time = QDateTime::fromString(stamp, u"yyyyMMddHHmmss"_s);
    // A 14-digit stamp of year, month, day, hour, minute and second shows as day.month.year
    // hour:minute:second. Text that does not parse that way shows unchanged.
    return time.isValid() ? time.toString(kShownTime) : stamp;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"dd.MM.yyyy"_s);
    return picker;
}
} // namespace

LogViewer::LogViewer(UserControl &control, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
    , m_queries(*control.store())
{
    setObjectName(u"TLogForm"_s);
    setModal(true);
    setSizeGripEnabled(true);
    const AccessTexts::Log &t = control.texts().log;
    setWindowTitle(t.windowCaption);

    auto band = makeHeadingBand(this, &m_heading, u"lbDescricao"_s);
    m_heading->setText(t.heading);
    auto splitter = new QSplitter(Qt::Horizontal, this);
    auto panel = new QWidget(splitter);
    panel->setObjectName(u"Panel2"_s);
    buildFilterPanel(panel);
    m_grid = makeListGrid(u"DBGrid1"_s,
        { { u"nivel"_s, 40 }, { u"msg"_s, 315 }, { u"Nome"_s, 110 }, { u"data"_s, 135 } },
        splitter);
    // The message takes what the window gives; level, user and date keep their widths.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setIconSize(QSize(16, 16));
    const QStringList titles = { t.columnLevel, t.columnMessage, t.columnUser, t.columnDate };
    for (int c = 0; c < titles.size(); ++c)
        m_grid->horizontalHeaderItem(c)->setText(titles[c]);
    splitter->addWidget(panel);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    // The panel starts 177 pixels wide, and the grid's stretch factor of 1 gives it any later
    // growth.
    splitter->setSizes({ 177, 500 });

    auto body = new QVBoxLayout;
    body->addWidget(splitter, 1);
    layOutUnderBand(this, band, body, QMargins(6, 6, 6, 6));
    resize(696, 480);

    // The first of January of this year to today, each date a whole day.
    const QDate today = QDate::currentDate();
    m_from->setDate(QDate(today.year(), 1, 1));
    m_to->setDate(today);
    FormShow();

    connect(m_user, &QComboBox::currentIndexChanged, this, [this] { enableFilter(); });
    connect(m_level, &QComboBox::currentIndexChanged, this, [this] { enableFilter(); });
    connect(m_from, &QDateEdit::dateChanged, this, [this] { enableFilter(); });
    connect(m_to, &QDateEdit::dateChanged, this, [this] { enableFilter(); });
    connect(m_filter, &QPushButton::clicked, this, guarded([this] { btfiltroClick(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { btexcluiClick(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void LogViewer::buildFilterPanel(QWidget *panel)
{
    const AccessTexts::Log &t = m_control.texts().log;
    panel->setMinimumWidth(150);
    m_userLabel = label(u"lbUsuario"_s, t.labelUser, panel);
    m_user = new QComboBox(panel);
    m_user->setObjectName(u"ComboUsuario"_s);
    m_dateLabel = label(u"lbData"_s, t.labelDate, panel);
    m_from = datePicker(u"data1"_s, panel);
    m_to = datePicker(u"data2"_s, panel);
    m_levelLabel = label(u"lbNivel"_s, t.labelLevel, panel);
    m_level = new QComboBox(panel);
    m_level->setObjectName(u"ComboNivel"_s);
    m_level->setIconSize(QSize(16, 16));
    // Each item's index is the level number: it picks the icon here and becomes LogFilter::level
    // in filter().
    const QStringList levels = { u"Başarılı"_s, u"Normal"_s, u"Genel"_s, u"Kritik"_s };
    for (int i = 0; i < levels.size(); ++i)
        m_level->addItem(QIcon(logLevelPicture(i)), levels[i]);
    m_level->setCurrentIndex(0);
    m_filter = makeButton(u"btfiltro"_s, t.filterButton, panel);
    // The button stays off until a box changes, and btfiltroClick switches it off again.
    m_filter->setEnabled(false);
    m_delete = makeButton(u"btexclui"_s, t.deleteButton, panel);
    m_close = makeButton(u"btfecha"_s, t.closeButton, panel);

    auto layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 4, 0);
    for (QWidget *w : std::initializer_list<QWidget *> { m_userLabel, m_user, m_dateLabel, m_from,
             m_to, m_levelLabel, m_level, m_filter, m_delete })
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(m_close);
}

void LogViewer::FormShow()
{
    QVector<UserRow> users = m_control.store()->users();
    sortTurkish(users, [](const UserRow &r) { return r.name; });
    // Signals are blocked while the box is rebuilt, so clearing and refilling it does not count as
    // a filter change.
    const QSignalBlocker blocker(m_user);
    m_user->clear();
    // This first item carries no data, and filter() sets a user only when the index is above 0.
    m_user->addItem(u"Genel"_s); // every user
    for (const UserRow &u : users)
        m_user->addItem(u.name, u.id);
    m_user->setCurrentIndex(0);
    // Only the dates are set here, so user and level stay at LogFilter's defaults for the first
    // listing.
    LogFilter all;
    all.from = m_from->date();
    all.to = m_to->date();
    load(all);
}

LogFilter LogViewer::filter() const
{
    LogFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.level = m_level->currentIndex();
    if (m_user->currentIndex() > 0)
        f.userId = m_user->currentData().toInt();
    return f;
}

void LogViewer::load(const LogFilter &filter)
{
    // The filter is remembered before the query, so a later delete can reload exactly this
    // listing.
    m_shown = filter;
    const QVector<LogEntry> entries = m_queries.entries(filter);
    m_grid->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const LogEntry &e = entries[r];
        auto level = new QTableWidgetItem;
        // A level outside 0 to 3 gets no icon, but its number is still kept in UserRole.
        if (e.level >= 0 && e.level <= 3)
            level->setIcon(QIcon(logLevelPicture(e.level)));
        level->setData(Qt::UserRole, e.level);
        m_grid->setItem(r, 0, level);
        m_grid->setItem(r, 1, new QTableWidgetItem(e.message));
        m_grid->setItem(r, 2, new QTableWidgetItem(e.userName));
        auto date = new QTableWidgetItem(shownStamp(e.stamp));
        // The shown text is for reading, while the stored stamp stays in UserRole.
        date->setData(Qt::UserRole, e.stamp);
        m_grid->setItem(r, 3, date);
    }
}

void LogViewer::enableFilter()
{
    m_filter->setEnabled(true);
}

void LogViewer::btfiltroClick()
{
    m_filter->setEnabled(false);
    load(filter());
}

void LogViewer::btexcluiClick()
{
    if (!dialogs().confirm(this, u"Kütük kayıtları tamamen silinsin mi ?"_s))
        return;
    m_filter->setEnabled(false);
    const LogFilter f = filter();
    try {
        // A database error shows its message and stops here: nothing is logged and the grid is not
        // reloaded.
        m_queries.remove(f);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Kütük kayıtları silinemedi.\n"_s + e.message());
        return;
    }
    // The log line names the user box text, the span from the start of the first day to 23:59:59
    // of the last, and the level text. It is written at level 2, and only after the removal
    // succeeded.
    m_control.writeLog(
        u"Sisteme giriş kütük bilgisi : Kullanıcı Adı = \"%1\" | Tarih = %2 a %3 | "
        u"Durum <= %4"_s.arg(m_user->currentText(), f.from.startOfDay().toString(kShownTime),
            QDateTime(f.to, QTime(23, 59, 59)).toString(kShownTime), m_level->currentText()),
        2);
    // This reloads the listing the grid showed before, not the deletion's filter, so deleted rows
    // that were listed drop out of it.
    load(m_shown);
}

} // namespace belvira
