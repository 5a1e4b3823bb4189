// The print buttons of the main window, pressed as a teacher would: each list comes out of
// its dataset as the page shows it, with the school, the class and the title of this moment.
#include "../reports/pdftext.h"
#include "appfixture.h"
#include "booklistpage.h"
#include "clock.h"
#include "librarydata.h"
#include "reportdocument.h"
#include "reportpreview.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "statisticspage.h"
#include "testdata.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace belvira;
using test::AppFixture;
using test::closePreviews;
using test::openPreview;
using test::PdfText;

// Qt Test case class: each test fills the library, presses a print button and reads what comes
// out, either through the preview's document or from a PDF saved from it or sent to the printer.
class TestPrinting : public QObject
{
    Q_OBJECT

private:
    /** One row in every table the lists print. */
    static void fillLibrary(AppFixture &f)
    {
        // Three books, one lost book in Zayi, one loan held by member 5, that member and one
        // reading: one row for each list, matching the rows the tests expect.
        Connection &db = f.window().data().connection();
        for (int n = 1; n <= 3; ++n)
            test::insertBook(db, "Liste", test::fullBook(n));
        QVariantMap lost = test::fullBook(7);
        lost["KitapAdi"] = "Kayıp Kitap";
        test::insertBook(db, "Zayi", lost);
        QVariantMap loan = test::fullBook(9);
        loan["KitapAdi"] = "Ödünçteki Kitap";
        loan["OgrenciNo"] = 5;
        loan["OgrenciAdi"] = "Ayşe Işık";
        loan["ATarih"] = "2026-03-01";
        loan["VTarih"] = "2026-03-16";
        test::insertBook(db, "Odunc", loan);
        db.exec("INSERT INTO Uyeler (UyeNo, UyeAdi, UyeAdres) VALUES (5, 'Ayşe Işık', 'İzmir')");
        db.exec("INSERT INTO OkumaSayisi (OgrenciNo, OgrenciAdi, KitapAdi, Tarih) "
                "VALUES (5, 'Ayşe Işık', 'Çalıkuşu', '2026-01-05')");
    }

    /** Shows the page of a print button and returns the button, enabled. */
    static QPushButton *showButtonPage(AppFixture &f, const QString &button)
    {
        MainWindow &w = f.window();
        // BtnKitapP and BtnKitapDetayP share the BtnKitap prefix and both sit on the book page.
        if (button.startsWith("BtnKitap"))
            w.BtnMenu1Click();
        else if (button == "BtnUyeP")
            w.BtnMenu5Click();
        else if (button == "BtnOduncP")
            w.BtnMenu6Click();
        else if (button == "BtnArsivP")
            w.BtnMenu2Click();
        else {
            w.BtnMenu4Click();
            // Among the statistics buttons, BtnIst1 is shown by Button3; every other name goes
            // through Button5.
            auto *statistics = qobject_cast<StatisticsPage *>(w.page("Panel12"));
            if (button == "BtnIst1")
                statistics->Button3Click();
            else
                statistics->Button5Click();
        }
        // Lets the buttons' enabled state follow the page just shown before the button is
        // returned.
        AppFixture::idle();
        return f.find<QPushButton>(button);
    }

    static void setField(QWidget *window, const QString &name, const QString &text)
    {
        auto *edit = window->findChild<QLineEdit *>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

private Q_SLOTS:
    void init()
    {
        // The fixed today is the date line printed under each list's title.
        setTodayProvider([] { return QDate(2026, 3, 20); });
    }
    void cleanup()
    {
        // Previews are closed before the clock is cleared, so no preview left open outlives the
        // test.
        closePreviews();
        setTodayProvider({});
    }

    void everyPrintButtonPreviewsItsList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        // The class and the list title as printed together; the details report has no such line,
        // so its value is empty.
        QTest::addColumn<QString>("listLine");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("books") << "BtnKitapP"
                               << "RKitap"
                               << "8 / B Belvira Kitap Listesi"
                               << "0001 Kitap 1 Yazar 1 Roman";
        QTest::newRow("members") << "BtnUyeP"
                                 << "RUye"
                                 << "8 / B Belvira Üye Listesi"
                                 << "5 Ayşe Işık İzmir";
        QTest::newRow("loans") << "BtnOduncP"
                               << "ROdunc"
                               << "8 / B Üyelerdeki Kitap Litesi"
                               << "5 Ayşe Işık 01.03.2026 16.03.2026 4 0009 Ödünçteki Kitap Roman";
        QTest::newRow("archive") << "BtnArsivP"
                                 << "RArsiv"
                                 << "8 / B Arşiv Listesi"
                                 << "0007 Kayıp Kitap Yazar 7 Roman";
        QTest::newRow("readers") << "BtnIst1"
                                 << "RSayi1"
                                 << "8 / B En Çok Kitap Okuyanların Listesi"
                                 << "Ayşe Işık 1";
        QTest::newRow("most read") << "BtnIst3"
                                   << "RSayi3"
                                   << "8 / B En Çok Okunan Kitapların Listesi"
                                   << "Çalıkuşu 1";
        QTest::newRow("details")
            << "BtnKitapDetayP"
            << "RDetay"
            << ""
            << "0001 Kitap 1 Yazar 1 Çevirmen 1 Roman 2 1 1991 12,50 13x19 101";
    }
    void everyPrintButtonPreviewsItsList()
    {
        QFETCH(QString, button);
        QFETCH(QString, report);
        QFETCH(QString, listLine);
        QFETCH(QString, firstRow);
        AppFixture f;
        fillLibrary(f);
        f.start();
        QPushButton *print = showButtonPage(f, button);
        QVERIFY(print);
        QVERIFY2(print->isEnabled(), qPrintable(button));
        // Clicking opens a preview, and its report definition must be the one named for this
        // button.
        print->click();
        ReportPreview *preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->document().definition().name, report);

        const QString path = f.folder() + "/liste.pdf";
        // The file name is queued before the PDF action, because the save dialog comes up inside
        // it.
        f.dialogs().answerSaveFile(path);
        preview->findChild<QAction *>("PreviewPdf")->trigger();
        const PdfText pdf = PdfText::read(path);
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const QStringList lines = pdf.lines(0);
        if (report == "RDetay") {
            QCOMPARE(lines.value(0), "Demirbaş Kitap Detayları");
            QCOMPARE(lines.value(2), firstRow);
        } else {
            QCOMPARE(lines.value(0), "Yeşilvadi İlköğretim Okulu");
            QCOMPARE(lines.value(1), listLine);
            QCOMPARE(lines.value(2), "20.03.2026");
            QCOMPARE(lines.value(4), firstRow);
        }
        // The footer with the page number is the last line of the page.
        QCOMPARE(lines.last(), "Sayfa: 1");
    }

    void listsUseTheTextsAndTheSearchOfThisMoment()
    {
        AppFixture f;
        fillLibrary(f);
        f.start();
        SettingsWindow *settings = f.window().runWindows().settings;
        SchoolInfoWindow *school = f.window().runWindows().schoolInfo;
        // The title comes from the settings window; the school window's two fields are emptied, so
        // MemoOkul is empty and MemoListe starts with an empty class followed by its separating
        // space.
        setField(settings, "Edit2", "Sınıf Kitaplığı");
        setField(school, "Edit2", "");
        setField(school, "Edit1", "");
        QPushButton *print = showButtonPage(f, "BtnKitapP");
        // The search box on the book page narrows the printed rows to the one matching book, Kitap
        // 2 in column 1.
        setField(f.window().bookListPage(), "Edit1", "0002");
        print->click();
        ReportPreview *preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->document().text("MemoOkul"), "");
        QCOMPARE(preview->document().text("MemoListe"), " Sınıf Kitaplığı");
        QCOMPARE(preview->document().rowCount(), 1);
        QCOMPARE(preview->document().cell(0, 1), "Kitap 2");
        preview->close();

        // A title typed again is taken by the next print.
        setField(settings, "Edit2", "Yeni Başlık");
        setField(school, "Edit1", "6 / C");
        print->click();
        preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->document().text("MemoListe"), "6 / C Yeni Başlık");
    }

    void directPrintAsksForThePrinterFirst_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printed") << true;
        QTest::newRow("declined") << false;
    }
    void directPrintAsksForThePrinterFirst()
    {
        QFETCH(bool, accept);
        AppFixture f;
        fillLibrary(f);
        f.start();
        // With ChkYazdir ticked, printing skips the preview and goes to the printer dialog.
        f.window().runWindows().settings->findChild<QCheckBox *>("ChkYazdir")->setChecked(true);
        const QString path = f.folder() + "/yazici.pdf";
        // A path means the dialog is accepted and prints to that PDF; an empty string means it is
        // declined and no file is written.
        f.dialogs().answerPrinter(accept ? path : QString());
        showButtonPage(f, "BtnArsivP")->click();
        QCOMPARE(f.dialogs().printDialogs(), 1);
        QVERIFY(!openPreview());
        QCOMPARE(QFile::exists(path), accept);
        if (accept) {
            const PdfText pdf = PdfText::read(path);
            QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
            QCOMPARE(pdf.lines(0).value(1), "8 / B Arşiv Listesi");
            QCOMPARE(pdf.lines(0).value(4), "0007 Kayıp Kitap Yazar 7 Roman");
        }
    }
};

BELVIRA_APP_TEST_MAIN(TestPrinting)
#include "test_printing.moc"
