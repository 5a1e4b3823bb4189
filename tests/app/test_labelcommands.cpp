// Book labels, member cards and overdue letters from the main window, as a teacher uses them:
// the printed barcode, read back by a scanner, lends the book on the lending page; the letters
// come out of the loans page one per late student; rights decide who may print them.
#include "../labels/barcodescan.h"
#include "../reports/pdftext.h"
#include "appfixture.h"
#include "clock.h"
#include "labelsheetwindow.h"
#include "librarydata.h"
#include "modalwindow.h"
#include "overdueletters.h"
#include "reportpreview.h"
#include "srdbgrid.h"
#include "testdata.h"
#include "testlogin.h"
#include "userstore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>

using namespace belvira;
using test::AppFixture;
using test::closePreviews;
using test::openPreview;
using test::PdfText;

namespace {
void addLoan(Connection &db, int book, int member, const QString &name, const QString &due)
{
    QVariantMap loan = test::fullBook(book);
    loan["OgrenciNo"] = member;
    loan["OgrenciAdi"] = name;
    loan["ATarih"] = "2026-03-01";
    loan["VTarih"] = due;
    test::insertBook(db, "Odunc", loan);
}

/** Opens a label window through trigger and returns what it would print, scanned. */
struct LabelRun
{
    QVector<LabelItem> items;
    QStringList scanned;
    bool selectedChosen = false;
};

LabelRun runLabelWindow(const std::function<void()> &trigger, const QString &folder)
{
    LabelRun run;
    bool seen = false;
    test::whenModal("LabelSheetWindow", [&](QWidget *modal) {
        seen = true;
        auto *window = qobject_cast<LabelSheetWindow *>(modal);
        if (window) {
            run.selectedChosen
                = window->findChild<QRadioButton *>("SelectedRowsChoice")->isChecked();
            run.items = window->chosenItems();
            run.scanned = test::scanBarcodes(test::renderPage(*window->document(), 0), folder);
        }
        modal->close();
    });
    trigger();
    if (!seen)
        qWarning("the label window did not open");
    return run;
}
} // namespace

class TestLabelCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        setTodayProvider([] { return QDate(2026, 3, 20); });
    }
    void cleanup()
    {
        closePreviews();
        setTodayProvider({});
    }

    /**
     * The selected book's label and a member's card, scanned, go into the lending page as
     * a scanner types them (the number, then Enter), and the book is lent to that member.
     */
    void scannedLabelAndCardLendTheBook()
    {
        AppFixture f;
        Connection &db = f.window().data().connection();
        for (int n = 1; n <= 3; ++n)
            test::insertBook(db, "Liste", test::fullBook(n));
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (12, 'Ayşe Kaya'), (30, 'Can Öz')");
        f.start();
        f.window().BtnMenu1Click();
        AppFixture::idle();
        f.window().data().query1().setRecNo(2);
        AppFixture::idle();

        QAction *entry = f.find<QAction>("bookLabelsEntry");
        QVERIFY(entry && entry->isEnabled());
        QTemporaryDir scans;
        const LabelRun labels = runLabelWindow([entry] { entry->trigger(); }, scans.path());
        QVERIFY(labels.selectedChosen);
        QCOMPARE(labels.items.size(), 1);
        QCOMPARE(labels.items.at(0).number, "0002");
        QCOMPARE(labels.items.at(0).title, "Kitap 2");
        QCOMPARE(labels.items.at(0).caption, "Yeşilvadi İlköğretim Okulu");
        QCOMPARE(labels.scanned, QStringList { "0002" });

        f.window().BtnMenu5Click();
        AppFixture::idle();
        auto *cardsButton = f.find<QPushButton>("memberCardsButton");
        QVERIFY(cardsButton && cardsButton->isEnabled());
        QVERIFY(cardsButton->isVisible());
        const LabelRun cards
            = runLabelWindow([cardsButton] { AppFixture::click(cardsButton); }, scans.path());
        QCOMPARE(cards.items.size(), 1); // the current member
        QCOMPARE(cards.items.at(0).number, "12");
        QCOMPARE(cards.items.at(0).title, "Ayşe Kaya");
        QCOMPARE(cards.items.at(0).caption, "Sınıfı: 8 / B");
        QCOMPARE(cards.scanned, QStringList { "12" });

        // The scanner types what it read and Enter, first the card, then the label.
        f.window().KitapAlVerExecute();
        QApplication::setActiveWindow(&f.window()); // back from the label windows
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        AppFixture::idle();
        auto *memberBox = f.find<QLineEdit>("Edit3");
        auto *bookBox = f.find<QLineEdit>("Edit2");
        memberBox->setFocus();
        QTest::keyClicks(memberBox, cards.scanned.at(0));
        QTest::keyClick(memberBox, Qt::Key_Return);
        AppFixture::idle();
        QVERIFY(bookBox->hasFocus());
        QTest::keyClicks(bookBox, labels.scanned.at(0));
        QTest::keyClick(bookBox, Qt::Key_Return);
        AppFixture::idle();
        auto *lend = f.find<QPushButton>("Button1");
        QVERIFY(lend->isEnabled());
        QCOMPARE(f.find<QLabel>("lendNumberText")->text(), "0002");
        f.dialogs().answer(QMessageBox::Yes);
        AppFixture::click(lend);
        QSqlQuery q = db.query("SELECT OgrenciNo, DemirbasNo FROM Odunc");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 12);
        QCOMPARE(q.value(1).toString(), "0002");
        QVERIFY(!q.next());
    }

    /** The loans page prints one letter per student with a book due today or late. */
    void overdueLettersFromTheLoansPage()
    {
        AppFixture f;
        Connection &db = f.window().data().connection();
        addLoan(db, 1, 5, "Ayşe Işık", "2026-03-16"); // 4 days late
        addLoan(db, 2, 7, "Can Öz", "2026-03-25"); // not due yet
        addLoan(db, 3, 8, "Deniz Şahin", "2026-03-20"); // due today
        addLoan(db, 4, 5, "Ayşe Işık", "2026-03-10"); // 10 days late
        f.start();
        f.window().BtnMenu6Click();
        AppFixture::idle();
        auto *button = f.find<QPushButton>("overdueLettersButton");
        QVERIFY(button && button->isEnabled() && button->isVisible());
        AppFixture::click(button);
        ReportPreview *preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->document<OverdueLetterDocument>().letters().size(), 2);

        QTemporaryDir dir;
        const QString path = dir.filePath("mektuplar.pdf");
        f.dialogs().answerSaveFile(path);
        preview->findChild<QAction *>("PreviewPdf")->trigger();
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 2);
        const QString first = pdf.lines(0).join('\n');
        QVERIFY2(first.contains("Sevgili Ayşe Işık,"), qPrintable(first));
        QVERIFY(first.contains("Üye No: 5"));
        QVERIFY(first.contains("Yeşilvadi İlköğretim Okulu"));
        QVERIFY(first.contains("8 / B"));
        QVERIFY(first.contains("Kitap 1"));
        QVERIFY(first.contains("4 gün"));
        QVERIFY(first.contains("Kitap 4"));
        QVERIFY(first.contains("10 gün"));
        const QString second = pdf.lines(1).join('\n');
        QVERIFY2(second.contains("Sevgili Deniz Şahin,"), qPrintable(second));
        QVERIFY(second.contains("Kitap 3"));
        QVERIFY(second.contains("bugün"));
        QVERIFY(!pdf.allLines().join('\n').contains("Can Öz"));
    }

    /** With nothing due, the user is told so and nothing is prepared. */
    void noLettersWhenNothingIsDue()
    {
        AppFixture f;
        addLoan(f.window().data().connection(), 1, 7, "Can Öz", "2026-03-25");
        f.start();
        f.window().BtnMenu6Click();
        AppFixture::idle();
        AppFixture::click(f.find<QPushButton>("overdueLettersButton"));
        QVERIFY(!openPreview());
        QCOMPARE(f.dialogs().lastText(),
            "İade tarihi gelmiş ya da geçmiş ödünç kitap yok; mektup yazılacak üye yok.");
    }

    /**
     * Cards start on ten bank-card-sized cards a sheet; a sheet set up once is offered again
     * in this run, but each print starts at the first label of a fresh sheet.
     */
    void sheetsAreKeptForTheRun()
    {
        AppFixture f;
        f.window().data().connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (1, 'Ali')");
        f.start();
        f.window().BtnMenu5Click();
        AppFixture::idle();
        auto *cards = f.find<QPushButton>("memberCardsButton");
        LabelSheet shown;
        const auto open = [&](const std::function<void(LabelSheetWindow *)> &change) {
            test::whenModal("LabelSheetWindow", [&](QWidget *modal) {
                auto *window = qobject_cast<LabelSheetWindow *>(modal);
                shown = window->sheet();
                if (change)
                    change(window);
                modal->close();
            });
            AppFixture::click(cards);
        };
        open([](LabelSheetWindow *window) {
            window->findChild<QSpinBox *>("RowsBox")->setValue(4);
            window->findChild<QSpinBox *>("StartPositionBox")->setValue(6);
        });
        QCOMPARE(shown.rows, 5);
        QCOMPARE(shown.columns, 2);
        QCOMPARE(shown.labelSize(), QSizeF(85, 54));
        open({});
        QCOMPARE(shown.rows, 4);
        QCOMPARE(shown.columns, 2);
        QCOMPARE(shown.startPosition, 1);
    }

    /** A user without the commands sees the entries and buttons, disabled. */
    void rightsDecide()
    {
        QTemporaryDir dir;
        test::ScriptedDialogs dialogs;
        MainWindow w(dir.path());
        QVERIFY(test::logIn(w, "Admin", "Vorek", test::Rights::Stored));
        // The first administrator has the three commands.
        for (const QString name : { "KitapEtiketleri", "UyeKartlari", "GecikmeMektuplari" })
            QVERIFY2(w.command(name)->isEnabled(), qPrintable(name));
        UserRow ayse;
        ayse.id = 2;
        ayse.name = "Ayşe";
        ayse.login = "ayse";
        ayse.storedPassword = w.userControl().encryptPassword("pw");
        w.userControl().store()->insertUser(ayse);
        QVERIFY(test::logIn(w, "ayse", "pw", test::Rights::Stored));
        for (const QString name : { "KitapEtiketleri", "UyeKartlari", "GecikmeMektuplari" })
            QVERIFY2(!w.command(name)->isEnabled(), qPrintable(name));
        QVERIFY(!w.findChild<QAction *>("bookLabelsEntry")->isEnabled());
        QVERIFY(!w.findChild<QPushButton *>("memberCardsButton")->isEnabled());
        QVERIFY(!w.findChild<QPushButton *>("overdueLettersButton")->isEnabled());
    }
};

BELVIRA_APP_TEST_MAIN(TestLabelCommands)
#include "test_labelcommands.moc"
