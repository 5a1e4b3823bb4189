#include "classroomclient.h"

#include "loadjournal.h"

#include "dataset.h"
#include "dialogs.h"
#include "error.h"
#include "lendingpage.h"
#include "librarydata.h"
#include "loanspage.h"
#include "searches.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

namespace belvira::bench {

namespace {
/** Answers every question with Yes and remembers the last message, so nothing waits. */
class CounterDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(QWidget *, const QString &, const QString &text, Icon,
        QMessageBox::StandardButtons buttons) override
    {
        m_last = text;
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    bool inputText(QWidget *, const QString &, const QString &, QString *, bool) override
    {
        return false;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    void beep() override { }
    QString m_last;
};

/** Title beginnings a class types into the book search, a key at a time. */
const QStringList kTyped = { QStringLiteral("Çalı"), QStringLiteral("Şeke"),
    QStringLiteral("ağaç"), QStringLiteral("ışık"), QStringLiteral("İnce"), QStringLiteral("öykü"),
    QStringLiteral("Deni"), QStringLiteral("yıld"), QStringLiteral("Gökyü"), QStringLiteral("Orma"),
    QStringLiteral("Mace"), QStringLiteral("Rüzg"), QStringLiteral("Bahç"), QStringLiteral("güne"),
    QStringLiteral("Masa"), QStringLiteral("Ülke") };

QString inventory(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

class Classroom
{
public:
    Classroom(const ClassroomOptions &options, LibraryData &data)
        : m_options(options)
        , m_data(data)
        , m_journal(options.journal, options.index)
        , m_rng(1000u + unsigned(options.index))
        , m_lending(data)
        , m_loans(data)
    {
        m_lending.setLoanPeriod([] { return std::optional<int>(15); });
        m_lending.activate();
        m_loans.resize(1000, 700);
        m_loans.show();
        m_memberBox = box("Edit3");
        m_lendBox = box("Edit2");
        m_returnBox = box("Edit5");
        // The loans this classroom takes back: its share of those the page can look up.
        const Dataset &loans = data.qOdunc();
        const int number = loans.fieldIndex(QStringLiteral("DemirbasNo"));
        for (int row = 0; row < loans.recordCount(); ++row) {
            const QString book = loans.valueAt(row, number).toString();
            if (book.size() == 4 && book.toInt() % options.classrooms == options.index)
                m_lent.append(book);
        }
    }

    /**
     * What a program open since the morning has already done once, untimed: the loans page
     * painted, a member and a book looked up at the counter, a search typed. The first time
     * pays for fonts, the first paint and the first statements; the run measures the day.
     */
    void warmUp()
    {
        m_loans.activateFromMenu();
        QCoreApplication::processEvents();
        m_memberBox->setText(QString::number(100 * m_options.index + 1));
        m_lending.SpeedButton1Click();
        m_lendBox->setText(inventory(9999 - m_options.index));
        m_lendBox->clear();
        m_memberBox->clear();
        Dataset &books = m_data.query1();
        searchBooks(books, BookCriterion::Title, kTyped.first().left(2));
        showFirstRows(books);
        searchBooks(books, BookCriterion::Title, QString());
        showFirstRows(books);
        books.locate(QStringLiteral("DemirbasNo"), inventory(1 + m_options.index));
    }

    void run()
    {
        QElapsedTimer clock;
        clock.start();
        const qint64 end = qint64(m_options.seconds) * 1000;
        const LoadMix &m = m_options.mix;
        const int total = m.lend + m.giveBack + m.search + m.edit + m.loansPage;
        // At a teacher's pace the classrooms do not all press a key in the same millisecond:
        // each begins within the first pause. At full pace they all begin at once.
        if (!m_options.fullPace)
            QThread::msleep(ulong(m_rng() % 3000u));
        while (clock.elapsed() < end) {
            if (m_lost && !reopenLists())
                continue;
            int pick = int(m_rng() % unsigned(total));
            if (pick < m.lend)
                lend();
            else if ((pick -= m.lend) < m.giveBack)
                m_lent.isEmpty() ? lend() : giveBack();
            else if ((pick -= m.giveBack) < m.search)
                search();
            else if ((pick -= m.search) < m.edit)
                edit();
            else
                openLoansPage();
            if (!m_options.fullPace) {
                const qint64 pause = 1000 + qint64(m_rng() % 3000);
                QThread::msleep(ulong(std::max<qint64>(0, std::min(pause, end - clock.elapsed()))));
            }
        }
    }

private:
    QLineEdit *box(const char *name)
    {
        return m_lending.findChild<QLineEdit *>(QLatin1String(name));
    }

    /** A book of the shared hot titles for the given share of the picks, else any book. */
    QString pickBook()
    {
        if (int(m_rng() % 100u) < m_options.hotShare)
            return hotBooks().at(int(m_rng() % unsigned(hotBooks().size())));
        return inventory(1 + int(m_rng() % 9999u));
    }

    /** Runs one write and records how it ended, as the classroom was told. */
    template<typename F>
    Outcome told(LoadOp op, const QString &book, const QString &detail, F &&work,
        const std::function<bool()> &done)
    {
        const int seq = ++m_seq;
        m_journal.begin(seq, op, book, detail);
        QElapsedTimer timer;
        timer.start();
        Outcome outcome = Outcome::Ok;
        try {
            work();
            if (done && !done())
                outcome = Outcome::Failed;
        } catch (const StaleRowError &e) {
            outcome = Outcome::Changed;
            e.rereadLists();
        } catch (const DbError &e) {
            outcome = e.kind() == DbError::Kind::Busy ? Outcome::Busy
                : e.kind() == DbError::Kind::Disconnected ? Outcome::Disconnected
                                                          : Outcome::Failed;
            m_lost = m_lost || outcome == Outcome::Disconnected;
            if (outcome != Outcome::Busy)
                say(e.message());
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        m_journal.end(seq, outcome, ms);
        return outcome;
    }

    /**
     * After the server went away, the lists a page would show are opened again, as going to
     * the page again does; the teacher tries a moment later while the server is still away.
     */
    bool reopenLists()
    {
        try {
            for (Dataset *d : m_data.datasets()) {
                if (!d->isActive())
                    d->open();
            }
            m_lost = false;
            return true;
        } catch (const DbError &e) {
            say(e.message());
            QThread::msleep(200);
            return false;
        }
    }

    /** What the classroom is told goes to standard error, once per kind of failure in a row. */
    void say(const QString &text)
    {
        if (text == m_lastSaid)
            return;
        m_lastSaid = text;
        std::fprintf(stderr, "classroom %d: %s\n", m_options.index + 1, qPrintable(text));
    }

    void notFound(LoadOp op, const QString &book)
    {
        const int seq = ++m_seq;
        m_journal.begin(seq, op, book, {});
        m_journal.end(seq, Outcome::NotFound, 0);
    }

    /** Runs a read a user waits for; a failed read is journalled like a failed write. */
    template<typename F>
    bool reading(LoadOp op, F &&work)
    {
        return told(op, {}, {}, std::forward<F>(work), {}) == Outcome::Ok;
    }

    void lend()
    {
        const QString book = pickBook();
        const int member = 100 * m_options.index + 1 + int(m_rng() % 100u);
        bool found = false;
        // Looking the member and the book up are reads of the counter, not the lend itself.
        const Outcome looked = told(
            LoadOp::Lookup, {}, {},
            [&] {
                m_memberBox->setText(QString::number(member));
                m_lending.SpeedButton1Click();
                m_dialogs.m_last.clear();
                m_lendBox->setText(book);
                found = m_dialogs.m_last.isEmpty() && !m_lendBox->text().isEmpty();
            },
            {});
        if (looked != Outcome::Ok)
            return;
        if (!found) {
            notFound(LoadOp::Lend, book);
            m_memberBox->clear();
            return;
        }
        // Four characters find the first number that begins with them ("2001" finds "20010"
        // once 2001 is out): the book lent is the one found.
        const QString lent = m_data.query1().asString(QStringLiteral("DemirbasNo"));
        m_lending.updateIdleState();
        const Outcome o = told(LoadOp::Lend, lent, QString::number(member),
            [&] { m_lending.Button1Click(); }, [&] { return m_lendBox->text().isEmpty(); });
        if (o == Outcome::Ok && lent.size() == 4)
            m_lent.append(lent);
        m_lendBox->clear();
        m_memberBox->clear();
    }

    void giveBack()
    {
        const QString book = m_lent.takeAt(int(m_rng() % unsigned(m_lent.size())));
        m_dialogs.m_last.clear();
        m_returnBox->setText(book);
        Dataset &loans = m_data.qOdunc();
        if (!m_dialogs.m_last.isEmpty() || m_returnBox->text().isEmpty()) {
            notFound(LoadOp::Return, book);
            return;
        }
        const QString member = loans.asString(QStringLiteral("OgrenciNo"));
        const QString found = loans.asString(QStringLiteral("DemirbasNo"));
        const Outcome o = told(LoadOp::Return, found, member, [&] { m_lending.Button2Click(); },
            [&] { return m_returnBox->text().isEmpty(); });
        if (o != Outcome::Ok && o != Outcome::Changed && found == book)
            m_lent.append(book); // still on loan: taken back another time
        m_returnBox->clear();
    }

    void search()
    {
        const QString typed = kTyped.at(int(m_rng() % unsigned(kTyped.size())));
        Dataset &books = m_data.query1();
        // Each key is a search and the first screenful of rows the grid shows; the book list
        // counts a long result in the next pass of the event loop, so the count is asked for
        // here too but not timed.
        for (int k = 1; k <= typed.size(); ++k) {
            if (!reading(LoadOp::Search, [&] {
                    searchBooks(books, BookCriterion::Title, typed.left(k));
                    showFirstRows(books);
                }))
                return;
            countLater(books);
        }
        reading(LoadOp::Search, [&] {
            searchBooks(books, BookCriterion::Title, QString());
            showFirstRows(books);
        });
        countLater(books);
    }

    static void showFirstRows(Dataset &books)
    {
        const int shown = std::min(books.knownRecordCount().value_or(25), 25);
        for (int row = 0; row < shown; ++row)
            books.valueAt(row, 1);
    }

    void countLater(Dataset &books)
    {
        try {
            books.recordCount();
        } catch (const DbError &e) {
            say(e.message());
        }
    }

    void edit()
    {
        const QString book = pickBook();
        Dataset &books = m_data.query1();
        bool found = false;
        if (!reading(LoadOp::Lookup,
                [&] { found = books.locate(QStringLiteral("DemirbasNo"), book); }))
            return;
        if (!found) {
            notFound(LoadOp::Edit, book);
            return;
        }
        // The book editor's field writes into the shared query's row; its post button posts.
        const QString value = QStringLiteral("s%1-%2").arg(m_options.index + 1).arg(m_seq + 1);
        // A look-up that shows another book than the one looked up is a fault of the list.
        const QString shown = books.asString(QStringLiteral("DemirbasNo"));
        if (shown != book)
            say(QStringLiteral("look-up of %1 shows %2").arg(book, shown));
        const Outcome o = told(LoadOp::Edit, book, value, [&] {
            books.edit();
            books.setValue(QStringLiteral("Ebat"), value);
            books.post();
        }, {});
        if (o != Outcome::Ok && books.isEditing())
            books.cancel();
    }

    void openLoansPage()
    {
        reading(LoadOp::LoansPage, [&] {
            m_loans.activateFromMenu();
            QCoreApplication::processEvents(); // the grid repaints on the new rows
        });
    }

    const ClassroomOptions &m_options;
    LibraryData &m_data;
    JournalWriter m_journal;
    std::mt19937 m_rng;
    CounterDialogs m_dialogs;
    LendingPage m_lending;
    LoansPage m_loans;
    QLineEdit *m_memberBox = nullptr;
    QLineEdit *m_lendBox = nullptr;
    QLineEdit *m_returnBox = nullptr;
    QStringList m_lent;
    QString m_lastSaid;
    bool m_lost = false;
    int m_seq = 0;

public:
    Dialogs *dialogs() { return &m_dialogs; }
};
} // namespace

QStringList hotBooks()
{
    static const QStringList books = [] {
        QStringList list;
        for (int n = 2001; n <= 2030; ++n)
            list.append(inventory(n));
        return list;
    }();
    return books;
}

bool LoadMix::parse(const QString &text)
{
    LoadMix mix { 0, 0, 0, 0, 0 };
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList kv = part.split(QLatin1Char('='));
        bool ok = false;
        const int n = kv.value(1).toInt(&ok);
        if (kv.size() != 2 || !ok || n < 0 || n > 1000)
            return false;
        const QString key = kv[0].trimmed();
        int *slot = key == QLatin1String("lend") ? &mix.lend
            : key == QLatin1String("return")     ? &mix.giveBack
            : key == QLatin1String("search")     ? &mix.search
            : key == QLatin1String("edit")       ? &mix.edit
            : key == QLatin1String("loans")      ? &mix.loansPage
                                                 : nullptr;
        if (!slot)
            return false;
        *slot = n;
    }
    if (mix.lend + mix.giveBack + mix.search + mix.edit + mix.loansPage <= 0)
        return false;
    *this = mix;
    return true;
}

QString LoadMix::text() const
{
    return QStringLiteral("lend=%1,return=%2,search=%3,edit=%4,loans=%5")
        .arg(lend)
        .arg(giveBack)
        .arg(search)
        .arg(edit)
        .arg(loansPage);
}

int runClassroom(const ClassroomOptions &options)
{
    QTemporaryDir folder;
    LibraryData data(folder.path());
    data.openShared();
    Classroom classroom(options, data);
    setDialogs(classroom.dialogs());
    classroom.warmUp();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    if (!std::getline(std::cin, go))
        return 1; // the bench went away before the start
    classroom.run();
    setDialogs(nullptr);
    return 0;
}

} // namespace belvira::bench
