/*
 * Checks the archive page, which lists the Zayi table, and the four archivecommands that move one
 * book between the Liste, Odunc and Zayi tables. Each command moves a book only after a Yes to a
 * warning question, and beeps without asking when there is nothing to move. ArchiveSetup builds
 * the page on a LendingFixture and hands it two named QActions through a lookup function, as its
 * commands. The page's buttons act through these actions, so an action's enabled state governs
 * them. command maps a name to one of the free command functions. state condenses the store into
 * four strings so a whole before-and-after can be compared in one check.
 */
#include "archivecommands.h"
#include "archivepage.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "lendingfixture.h"
#include "scripteddialogs.h"
#include "searches.h"
#include "srdbgrid.h"
#include "testdata.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace belvira;

namespace {
/** The archive page with its two commands wired as the main window wires them. */
struct ArchiveSetup
{
    test::LendingFixture fixture;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<ArchivePage> page;
    QAction arsivSil;
    QAction arsivGeriYukle;

    // The tests add their books to the fixture before calling this. openShared runs before the
    // page is built on the data.
    void create()
    {
        fixture.openShared();
        page = std::make_unique<ArchivePage>(fixture.data());
        arsivSil.setObjectName("ArsivSil");
        arsivGeriYukle.setObjectName("ArsivGeriYukle");
        // Triggering an action runs the page's matching method. The page is the context object, so
        // the connection ends when the page is deleted.
        QObject::connect(
            &arsivSil, &QAction::triggered, page.get(), [this] { page->ArsivSilExecute(); });
        QObject::connect(&arsivGeriYukle, &QAction::triggered, page.get(),
            [this] { page->ArsivGeriYukleExecute(); });
        // Any name other than these two gets nullptr.
        page->setCommands([this](const QString &name) -> QAction * {
            return name == "ArsivSil"      ? &arsivSil
                : name == "ArsivGeriYukle" ? &arsivGeriYukle
                                           : nullptr;
        });
        page->show();
    }
    QLabel *count() const { return page->findChild<QLabel *>("Label5"); }
    QPushButton *button(const char *name) const { return page->findChild<QPushButton *>(name); }
    // buttonsEnabled and buttonsDisabled are not each other's opposite: a mix of states makes both
    // of them false.
    bool buttonsEnabled() const
    {
        return button("BitBtn1")->isEnabled() && button("BitBtn2")->isEnabled()
            && button("BtnArsivP")->isEnabled();
    }
    bool buttonsDisabled() const
    {
        return !button("BitBtn1")->isEnabled() && !button("BitBtn2")->isEnabled()
            && !button("BtnArsivP")->isEnabled();
    }
};

using Command = std::function<bool(LibraryData &)>;

// Any name not matched here falls through to ArsivGeriYukle.
Command command(const QString &name)
{
    if (name == "ArsiveGonder")
        return [](LibraryData &d) {
            return archivecommands::ArsiveGonderExecute(d, nullptr);
        };
    if (name == "UyeArsiv1")
        return [](LibraryData &d) {
            return archivecommands::UyeArsiv1Execute(d, nullptr);
        };
    if (name == "ArsivSil")
        return [](LibraryData &d) {
            return archivecommands::ArsivSilExecute(d, nullptr);
        };
    return [](LibraryData &d) {
        return archivecommands::ArsivGeriYukleExecute(d, nullptr);
    };
}
} // namespace

class TestArchivePage : public QObject
{
    Q_OBJECT

private:
    /** One book in each of Liste, Odunc and Zayi, each with an apostrophe in its title. */
    static void fillOneOfEach(test::LendingFixture &f)
    {
        f.addBook("Liste", 1, { { "KitapAdi", "Raf'taki Kitap" } });
        f.addLoan(2, 12, "Ayşe Kaya", QDate(2026, 2, 1), QDate(2026, 2, 16),
            { { "KitapAdi", "Ödünçteki Kitap" } });
        f.addBook("Zayi", 3, { { "KitapAdi", "Kayıp Kitap" } });
    }

    // The result holds, in order, the numbers in Liste, Odunc and Zayi, then the OkumaSayisi row
    // count. For example, after ArsiveGonder from fillOneOfEach it reads {"", "0002", "0001,0003",
    // "0"}.
    QStringList state(test::LendingFixture &f)
    {
        return { f.numbers("Liste").join(','), f.numbers("Odunc").join(','),
            f.numbers("Zayi").join(','), QString::number(f.count("OkumaSayisi")) };
    }

private Q_SLOTS:
    void columnsAndCountBeforeFirstShow()
    {
        ArchiveSetup s;
        s.fixture.addBook("Zayi", 1);
        s.create();
        // Before the first activate, the label shows "..." and BtnArsivP stays disabled, even
        // though Zayi holds one book.
        QCOMPARE(s.count()->text(), QString("..."));
        QVERIFY(s.count()->font().bold());
        QVERIFY(!s.button("BtnArsivP")->isEnabled());

        auto grid = s.page->findChild<SrDBGrid *>("SrDBGrid1");
        QVERIFY(grid);
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles,
            QStringList({ "D.Baş No", "Kitap Adı", "Yazarı", "Çeviren", "Türü", "Cilt Sayısı",
                "Sayfa", "Basım Yılı", "Fiyat", "Ebat" }));
        QCOMPARE(grid->columnWidth(1), 200);
        QCOMPARE(grid->columnWidth(4), 120);
        QCOMPARE(grid->columnWidth(9), 80);
        QCOMPARE(grid->colorSelect(), QColor(Qt::black));
        QCOMPARE(grid->colorSelectText(), QColor(Qt::yellow));
    }

    void titleClickSorts()
    {
        ArchiveSetup s;
        s.fixture.addBook("Zayi", 1, { { "KitapAdi", "Çalıkuşu" } });
        s.fixture.addBook("Zayi", 2, { { "KitapAdi", "Dede Korkut" } });
        s.fixture.addBook("Zayi", 3, { { "KitapAdi", "Boş Oda" } });
        s.create();
        s.page->activate();
        auto grid = s.page->findChild<SrDBGrid *>("SrDBGrid1");
        QHeaderView *header = grid->horizontalHeader();
        // The click lands 5 pixels into the header of the title column, at half the header's
        // height.
        const QPoint title(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        // The first click sorts the Zayi dataset ascending, and the second switches it to
        // descending. Ç falls between B and D, so Çalıkuşu comes second.
        QCOMPARE(s.fixture.data().qZayi().sort(), QString("KitapAdi ASC"));
        QStringList shown;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->data(grid->model()->index(r, 1)).toString();
        QCOMPARE(shown, QStringList({ "Boş Oda", "Çalıkuşu", "Dede Korkut" }));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(s.fixture.data().qZayi().sort(), QString("KitapAdi DESC"));
    }

    void countLabelChangesOnlyWhenShown()
    {
        ArchiveSetup s;
        s.fixture.addBook("Zayi", 1);
        s.create();
        s.page->activate();
        QCOMPARE(s.count()->text(), QString("1"));
        QVERIFY(s.buttonsEnabled());

        s.dialogs.answer(QMessageBox::Yes);
        // BitBtn1 runs ArsivSil, as the question text shows. The label and buttons change only at
        // the next activate, which shows 0 and disables every button.
        QTest::mouseClick(s.button("BitBtn1"), Qt::LeftButton);
        QCOMPARE(s.fixture.count("Zayi"), 0);
        QCOMPARE(s.dialogs.lastText(), QString("'Kitap 1' adlı kitap zayi listesin silinsin mi?"));
        // The command leaves the label and the buttons as the page was shown.
        QCOMPARE(s.count()->text(), QString("1"));
        QVERIFY(s.buttonsEnabled());

        s.page->activate();
        QCOMPARE(s.count()->text(), QString("0"));
        QVERIFY(s.buttonsDisabled());
    }

    void tiedButtonRunsOnlyAnEnabledCommand()
    {
        ArchiveSetup s;
        s.fixture.addBook("Zayi", 1);
        s.create();
        // BitBtn2 is still enabled because the page sets it directly. The click goes through the
        // disabled action, so no question appears and the book stays.
        s.arsivGeriYukle.setEnabled(false); // the user has no right to it
        s.page->activate();
        QVERIFY(s.button("BitBtn2")->isEnabled()); // the page sets it directly
        QTest::mouseClick(s.button("BitBtn2"), Qt::LeftButton);
        QVERIFY(s.dialogs.shown().isEmpty());
        QCOMPARE(s.fixture.count("Zayi"), 1);
    }

    void yesMovesTheBook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("after"); // Liste, Odunc, Zayi, reading records
        QTest::newRow("ArsiveGonder") << "ArsiveGonder"
                                      << "'Raf'taki Kitap' adlı kitap Arşive gönderilsin mi?"
                                      << QStringList({ "", "0002", "0001,0003", "0" });
        QTest::newRow("UyeArsiv1") << "UyeArsiv1"
                                   << "'Ödünçteki Kitap' adlı kitap Arşive gönderilsin mi?"
                                   << QStringList({ "0001", "", "0002,0003", "0" });
        QTest::newRow("ArsivSil") << "ArsivSil"
                                  << "'Kayıp Kitap' adlı kitap zayi listesin silinsin mi?"
                                  << QStringList({ "0001", "0002", "", "0" });
        QTest::newRow("ArsivGeriYukle") << "ArsivGeriYukle"
                                        << "'Kayıp Kitap' adlı kitap listeye tekrar yüklensin mi?"
                                        << QStringList({ "0001,0003", "0002", "", "0" });
    }
    void yesMovesTheBook()
    {
        QFETCH(QString, name);
        QFETCH(QString, question);
        QFETCH(QStringList, after);
        test::LendingFixture f;
        fillOneOfEach(f);
        f.openShared();
        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::Yes);
        QVERIFY(command(name)(f.data()));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.lastText(), question);
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(dialogs.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(state(f), after);
        // The result sets the pages show agree with the store.
        QCOMPARE(f.data().qZayi().recordCount(), f.count("Zayi"));
        QCOMPARE(f.data().query1().recordCount(), f.count("Liste"));
    }

    void noChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "ArsiveGonder", "UyeArsiv1", "ArsivSil", "ArsivGeriYukle" })
            QTest::newRow(name) << QString(name);
    }
    void noChangesNothing()
    {
        QFETCH(QString, name);
        test::LendingFixture f;
        fillOneOfEach(f);
        f.openShared();
        const QStringList before = state(f);
        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::No);
        QVERIFY(!command(name)(f.data()));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(state(f), before);
        QCOMPARE(f.data().qZayi().recordCount(), 1);
    }

    void emptySourceBeepsWithoutQuestion_data() { noChangesNothing_data(); }
    void emptySourceBeepsWithoutQuestion()
    {
        QFETCH(QString, name);
        test::LendingFixture f;
        // Only the tables the command does not take from hold a book.
        if (name == "ArsiveGonder")
            f.addBook("Zayi", 3);
        else
            f.addBook("Liste", 1);
        f.openShared();
        const QStringList before = state(f);
        test::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::Yes);
        QVERIFY(!command(name)(f.data()));
        QVERIFY(dialogs.shown().isEmpty());
        // With nothing to move, the command returns false after exactly one beep and shows no
        // question.
        QCOMPARE(dialogs.beeps(), 1);
        QCOMPARE(state(f), before);
    }

    void allElevenColumnsSurviveArchiveAndRestore()
    {
        test::LendingFixture f;
        f.addBook("Liste", 7, { { "Adet", QVariant() }, { "Sayfa", QVariant() } });
        f.openShared();
        test::ScriptedDialogs dialogs;
        // One Yes is queued for each of the two commands, in the order they run.
        dialogs.answer(QMessageBox::Yes);
        dialogs.answer(QMessageBox::Yes);
        QVERIFY(archivecommands::ArsiveGonderExecute(f.data(), nullptr));
        // An empty Adet arrives in Zayi as 0, but an empty Sayfa stays null. After the restore,
        // the eight listed columns must equal fullBook(7) again.
        QCOMPARE(f.stored("Zayi", "0007", "Adet").toInt(), 0); // empty count arrives as 0
        QVERIFY(f.stored("Zayi", "0007", "Sayfa").isNull()); // empty page count stays empty
        QVERIFY(archivecommands::ArsivGeriYukleExecute(f.data(), nullptr));
        QCOMPARE(f.numbers("Liste"), QStringList({ "0007" }));
        const QVariantMap book = test::fullBook(7);
        for (const char *column : { "KitapAdi", "CiltSayisi", "Yazari", "Ceviren", "BasimYili",
                 "BasimYeri", "Fiyat", "Ebat" })
            QCOMPARE(f.stored("Liste", "0007", column).toString(), book.value(column).toString());
    }

    void restoreKeepsAnActiveBookSearch()
    {
        ArchiveSetup s;
        s.fixture.addBook("Liste", 1, { { "KitapAdi", "Sabah" } });
        s.fixture.addBook("Liste", 2, { { "KitapAdi", "Akşam" } });
        s.fixture.addBook("Zayi", 3, { { "KitapAdi", "Sahil" } });
        s.create();
        // The title search for "Sa" matches only Sabah while Sahil is still in Zayi. After the
        // restore, the same SQL is run again and now finds Sabah and Sahil, but not Akşam.
        searchBooks(s.fixture.data().query1(), BookCriterion::Title, "Sa");
        const QStringList searchSql = s.fixture.data().query1().sql();
        QCOMPARE(s.fixture.data().query1().recordCount(), 1);
        s.page->activate();

        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.button("BitBtn2"), Qt::LeftButton);
        QCOMPARE(s.fixture.numbers("Liste"), QStringList({ "0001", "0002", "0003" }));
        QCOMPARE(s.fixture.data().query1().sql(), searchSql);
        QCOMPARE(s.fixture.data().query1().recordCount(), 2); // Sabah and Sahil, not Akşam
    }
};

QTEST_MAIN(TestArchivePage)
#include "test_archivepage.moc"
