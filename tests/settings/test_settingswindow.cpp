/*
 * Tests the general settings window against Settings.ini in a temporary folder. It covers the
 * defaults shown without a file and the exact bytes written on close. It covers the event log
 * switch and the automatic backup section, and reading a code page 1254 file at creation and again
 * when shown. It checks that every way of closing saves and that the cancel button works only on
 * the table tab, at index 2. It covers failed writes, the digits-only loan period for typed and
 * pasted text, and word-start capitals in the list title edits. ScriptedDialogs records message
 * boxes, beeps and folder choices.
 */
#include "connection.h"
#include "dataset.h"
#include "digitsonlyfilter.h"
#include "errorguard.h"
#include "fullfilesystem.h"
#include "libraryschema.h"
#include "scripteddialogs.h"
#include "settingswindow.h"
#include "testdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using ListTitle = SettingsWindow::ListTitle;

namespace {

// The exact bytes written when the window closes with its defaults: CRLF lines, a blank line
// between sections, Turkish letters as single code page 1254 bytes. That makes eight keys: one
// under Kisitlama, one under the printing section and six list titles numbered 1 to 5 and 7. Edit
// N is stored under key N-1, for example Edit8 under 7.
const QByteArray defaultFile = "[Kisitlama]\r\nS\xFCre=15\r\n\r\n"
                               "[Yaz\xFD"
                               "c\xFD"
                               "Ayar]\r\nFormat=0\r\n\r\n"
                               "[Listeler]\r\n"
                               "1=Belvira Kitap Listesi\r\n"
                               "2=Belvira \xDCye Listesi\r\n"
                               "3=\xDCyelerdeki Kitap Litesi\r\n"
                               "4=Ar\xFEiv Listesi\r\n"
                               "5=En \xC7ok Kitap Okuyanlar\xFDn Listesi\r\n"
                               "7=En \xC7ok Okunan Kitaplar\xFDn Listesi\r\n";

// Returns an empty array when the file cannot be opened, so a missing file fails byte comparisons
// instead of aborting.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Types text key by key, as a keyboard would (letters outside Latin-1 too). */
void typeText(QWidget *widget, const QString &text)
{
    // Sends one press and one release per UTF-16 unit, with the upper-cased code point as the key
    // and the unit as the text, so key filters and capitalisation see what a keyboard would send.
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Looks a widget up by object name and ends the whole run with qFatal when it is missing, so
// callers can use the pointer unchecked.
template<typename T>
T *child(QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

    QString settingsPath() const { return m_dir->filePath(u"Settings.ini"_qs); }
    // Writes raw bytes, so the test controls exactly which encoding and line ends the window has
    // to read.
    void writeSettings(const QByteArray &bytes)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    // Only the dialogs are dropped here; the next init replaces the folder.
    void cleanup() { m_dialogs.reset(); }

    void withoutAFileTheFieldsShowTheirDefaults()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        QCOMPARE(window.objectName(), u"TAyarFrm"_qs);
        QCOMPARE(window.windowTitle(), u"Genel Ayarlar"_qs);
        auto *tabs = child<QTabWidget>(window, "settingsTabs");
        // Seven tabs; the server tab is at index 4, and tabs 3 to 6 are also checked by object
        // name.
        QCOMPARE(tabs->count(), 7);
        QCOMPARE(tabs->tabText(0), u"İade Süresi / Yazdırma"_qs);
        QCOMPARE(tabs->tabText(1), u"Liste Başlıkları"_qs);
        QCOMPARE(tabs->tabText(2), u"Tablo Sil"_qs);
        QCOMPARE(tabs->tabText(3), u"E-posta"_qs);
        QCOMPARE(tabs->widget(3)->objectName(), u"TabSheetPosta"_qs);
        QCOMPARE(tabs->tabText(4), u"Sunucu"_qs);
        QCOMPARE(tabs->widget(4)->objectName(), u"TabSheetSunucu"_qs);
        QCOMPARE(tabs->tabText(5), u"ISBN"_qs);
        QCOMPARE(tabs->widget(5)->objectName(), u"TabSheetISBN"_qs);
        QCOMPARE(tabs->tabText(6), u"Katalog"_qs);
        QCOMPARE(tabs->widget(6)->objectName(), u"TabSheetKatalog"_qs);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(window, "Edit1")->text(), u"15"_qs);
        QVERIFY(!child<QCheckBox>(window, "ChkYazdir")->isChecked());
        QCOMPARE(child<QLineEdit>(window, "Edit2")->text(), u"Belvira Kitap Listesi"_qs);
        QCOMPARE(child<QLineEdit>(window, "Edit3")->text(), u"Belvira Üye Listesi"_qs);
        QCOMPARE(child<QLineEdit>(window, "Edit4")->text(), u"Üyelerdeki Kitap Litesi"_qs);
        QCOMPARE(child<QLineEdit>(window, "Edit5")->text(), u"Arşiv Listesi"_qs);
        QCOMPARE(child<QLineEdit>(window, "Edit6")->text(), u"En Çok Kitap Okuyanların Listesi"_qs);
        QCOMPARE(child<QLineEdit>(window, "Edit8")->text(), u"En Çok Okunan Kitapların Listesi"_qs);
        QCOMPARE(window.loanPeriodDays(), std::optional<int>(15));
        QVERIFY(!window.printDirectly());
        QCOMPARE(window.listTitle(ListTitle::MostRead), u"En Çok Okunan Kitapların Listesi"_qs);
        // Creating and showing the window does not create the file.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void closingWritesAllEightKeysInTheTurkishCodePage()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Closing with OK and unchanged defaults writes exactly defaultFile and shows no dialog.
        QCOMPARE(readBytes(settingsPath()), defaultFile);
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void eventLogSwitchIsKeptInTheFile()
    {
        // The static reader works without a window and reads off when there is no file.
        QVERIFY(!SettingsWindow::eventLogSwitch(m_dir->path())); // off without a file
        {
            SettingsWindow window(m_dir->path());
            window.show();
            QCheckBox *box = child<QCheckBox>(window, "ChkKutuk");
            QVERIFY(!box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
        }
        // The switch is written as Etkin=1 on a line of its own.
        QVERIFY(readBytes(settingsPath()).contains("\r\nEtkin=1\r\n"));
        QVERIFY(SettingsWindow::eventLogSwitch(m_dir->path()));
        {
            SettingsWindow window(m_dir->path());
            QVERIFY(window.eventLogOn());
            window.show();
            child<QCheckBox>(window, "ChkKutuk")->setChecked(false);
            // Calling accept directly saves as the OK button does.
            window.accept();
        }
        // Turned off, it stays in the file as off.
        QVERIFY(readBytes(settingsPath()).contains("\r\nEtkin=0\r\n"));
        QVERIFY(!SettingsWindow::eventLogSwitch(m_dir->path()));
    }

    void automaticBackupSettingsAreKeptInTheFile()
    {
        // As shipped: on, the folder beside the data, ten kept, a warning after seven days;
        // the file stays without the section until they are changed.
        {
            const AutoBackupSettings shipped = SettingsWindow::autoBackupSettings(m_dir->path());
            QVERIFY(shipped.enabled);
            QCOMPARE(shipped.keep, 10);
            QCOMPARE(shipped.warningDays, 7);
            QCOMPARE(AutoBackup::backupFolder(m_dir->path(), shipped),
                QDir(m_dir->path()).filePath("Yedekler"));
            SettingsWindow window(m_dir->path());
            window.show();
            QVERIFY(child<QCheckBox>(window, "autoBackupBox")->isChecked());
            QCOMPARE(child<QSpinBox>(window, "autoBackupKeepSpin")->value(), 10);
            QCOMPARE(child<QSpinBox>(window, "backupWarningDaysSpin")->value(), 7);
            window.accept();
        }
        // Unchanged backup settings add no [Yedekleme] section to the file.
        QVERIFY(!readBytes(settingsPath()).contains("[Yedekleme]"));

        const QString usb = QDir(m_dir->path()).filePath("usb bellek");
        // The next folder dialog is scripted to return this path.
        m_dialogs->answerFolder(usb);
        {
            SettingsWindow window(m_dir->path());
            window.show();
            QTest::mouseClick(child<QPushButton>(window, "autoBackupFolderButton"), Qt::LeftButton);
            // The edit shows the chosen folder with native separators, while the settings read
            // back hold the path as it was given.
            QCOMPARE(child<QLineEdit>(window, "autoBackupFolderEdit")->text(),
                QDir::toNativeSeparators(usb));
            child<QCheckBox>(window, "autoBackupBox")->setChecked(false);
            child<QSpinBox>(window, "autoBackupKeepSpin")->setValue(4);
            child<QSpinBox>(window, "backupWarningDaysSpin")->setValue(3);
            window.accept();
        }
        // The changed section starts with Otomatik=0 directly after its header.
        QVERIFY(readBytes(settingsPath()).contains("[Yedekleme]\r\nOtomatik=0\r\n"));
        const AutoBackupSettings read = SettingsWindow::autoBackupSettings(m_dir->path());
        QVERIFY(!read.enabled);
        QCOMPARE(read.folder, usb);
        QCOMPARE(read.keep, 4);
        QCOMPARE(read.warningDays, 3);
        // Read back into a new window, as at the next start.
        SettingsWindow again(m_dir->path());
        // The instance accessor returns what was read from the file at construction.
        QCOMPARE(again.autoBackupSettings().folder, usb);
        QCOMPARE(again.autoBackupSettings().keep, 4);
        QVERIFY(!again.autoBackupSettings().enabled);
    }

    void aWindowsFileIsReadAtCreation()
    {
        // Only three keys are present. Key 3 sets the Loans title, and the list titles left out
        // keep their defaults.
        writeSettings("[Kisitlama]\r\nS\xFCre=30\r\n[Yaz\xFD"
                      "c\xFD"
                      "Ayar]\r\nFormat=1\r\n"
                      "[Listeler]\r\n3=\xD6\xF0rencilerdeki Kitaplar\r\n");
        const SettingsWindow window(m_dir->path()); // never shown
        QCOMPARE(window.loanPeriodDays(), std::optional<int>(30));
        QVERIFY(window.printDirectly());
        QCOMPARE(window.listTitle(ListTitle::Loans), u"Öğrencilerdeki Kitaplar"_qs);
        QCOMPARE(window.listTitle(ListTitle::Books), u"Belvira Kitap Listesi"_qs);
        QCOMPARE(window.listTitle(ListTitle::Readers), u"En Çok Kitap Okuyanların Listesi"_qs);
    }

    void showingReadsTheFileAgainOnTheFirstTab()
    {
        SettingsWindow window(m_dir->path());
        // The tab and the file are both changed after construction. Showing the window reads the
        // file again and returns to tab 0, where cancel is disabled.
        child<QTabWidget>(window, "settingsTabs")->setCurrentIndex(2);
        writeSettings("[Kisitlama]\r\nS\xFCre=45\r\n");
        window.show();
        QCOMPARE(child<QLineEdit>(window, "Edit1")->text(), u"45"_qs);
        QCOMPARE(child<QTabWidget>(window, "settingsTabs")->currentIndex(), 0);
        QVERIFY(!child<QPushButton>(window, "CancelBtn")->isEnabled());
    }

    void everyWayOfClosingSaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tamam") << u"ok"_qs;
        QTest::newRow("İptal on Tablo Sil") << u"cancel"_qs;
        QTest::newRow("Escape on Tablo Sil") << u"escape"_qs;
        QTest::newRow("close box") << u"close"_qs;
    }
    void everyWayOfClosingSaves()
    {
        QFETCH(QString, how);
        SettingsWindow window(m_dir->path());
        window.show();
        auto *loan = child<QLineEdit>(window, "Edit1");
        loan->clear();
        typeText(loan, u"21"_qs);
        QTest::mouseClick(child<QCheckBox>(window, "ChkYazdir"), Qt::LeftButton);
        child<QLineEdit>(window, "Edit5")->setText(u"Kayıp Kitaplar"_qs);
        // Tab 2 enables the cancel button, so the cancel and escape rows reach it.
        child<QTabWidget>(window, "settingsTabs")->setCurrentIndex(2);

        if (how == u"ok")
            QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
        else if (how == u"cancel")
            QTest::mouseClick(child<QPushButton>(window, "CancelBtn"), Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();

        QVERIFY(!window.isVisible());
        const QByteArray bytes = readBytes(settingsPath());
        // Edit5's title is stored under key 4, with 'ı' as a single code page byte.
        QVERIFY(bytes.contains("\r\nS\xFCre=21\r\n"));
        QVERIFY(bytes.contains("\r\nFormat=1\r\n"));
        QVERIFY(bytes.contains("\r\n4=Kay\xFDp Kitaplar\r\n"));
        const SettingsWindow reread(m_dir->path());
        QCOMPARE(reread.loanPeriodDays(), std::optional<int>(21));
        QVERIFY(reread.printDirectly());
        QCOMPARE(reread.listTitle(ListTitle::Archive), u"Kayıp Kitaplar"_qs);
    }

    void cancelWorksOnlyOnTheTableTab()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        auto *tabs = child<QTabWidget>(window, "settingsTabs");
        auto *cancel = child<QPushButton>(window, "CancelBtn");
        // Indexed by tab number; the loop visits only tabs 0 to 2 and back, and cancel is enabled
        // only on tab 2.
        const bool expected[] = { false, false, true };
        for (int tab : { 0, 1, 2, 1, 0 }) {
            tabs->setCurrentIndex(tab);
            QCOMPARE(cancel->isEnabled(), expected[tab]);
        }
        // Escape is the cancel button's key: with the button disabled it does nothing.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        // The window stayed open, so nothing was saved.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void aFailedWriteIsReportedAndTheWindowStillCloses()
    {
        QVERIFY(QDir().mkpath(settingsPath())); // a folder where the file should be
        SettingsWindow window(m_dir->path());
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
        // The window closes anyway, after one critical message naming the file's native path.
        QVERIFY(!window.isVisible());
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY(m_dialogs->lastText().startsWith(u"Ayarlar kaydedilemedi:\n"_qs));
        QVERIFY(m_dialogs->lastText().contains(QDir::toNativeSeparators(settingsPath())));
    }

    void aFullDiskKeepsTheFileAndIsReported()
    {
        const QByteArray old = "[Kisitlama]\r\nS\xFC"
                               "re=21\r\n";
        test::FullFileSystem full([&](const QString &folder) {
            QFile file(folder + "/Settings.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        });
        SettingsWindow window(full.folder());
        window.show();
        QCOMPARE(window.loanPeriodDays(), std::optional<int>(21));
        // A 3000-character title makes the new contents far longer than the old file.
        child<QLineEdit>(window, "Edit2")->setText(QString(3000, u'x'));
        QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY2(m_dialogs->lastText().startsWith(u"Ayarlar kaydedilemedi:\n"_qs),
            qPrintable(full.how()));
        // The old file keeps its bytes, so a failed save does not destroy the settings already
        // there.
        QCOMPARE(readBytes(full.folder() + "/Settings.ini"), old);
    }

    void theLoanPeriodTakesOnlyDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("refusals");
        // Each refused character beeps once and shows one message: " -7" refuses the blank and the
        // minus, giving 2.
        QTest::newRow("digits") << u"30"_qs << u"30"_qs << 0;
        QTest::newRow("letter between") << u"1a2"_qs << u"12"_qs << 1;
        QTest::newRow("blank and minus") << u" -7"_qs << u"7"_qs << 2;
        QTest::newRow("decimal point") << u"1.5"_qs << u"15"_qs << 1;
    }
    void theLoanPeriodTakesOnlyDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, refusals);
        SettingsWindow window(m_dir->path());
        window.show();
        auto *loan = child<QLineEdit>(window, "Edit1");
        loan->clear();
        typeText(loan, typed);
        QCOMPARE(loan->text(), expected);
        // Beeps and messages are counted separately, and both must equal the number of refused
        // characters.
        QCOMPARE(m_dialogs->beeps(), refusals);
        QCOMPARE(m_dialogs->texts().size(), refusals);
        for (const QString &text : m_dialogs->texts())
            QCOMPARE(text, u"Bu alana sadece rakam girebilirsiniz !"_qs);
    }

    void theLoanPeriodRefusesPastes_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("digits") << u"30"_qs << u"30"_qs << QString();
        // A paste replaces the selected text whole or not at all: one letter or a NUL after a
        // digit refuses it all, and the field keeps its default 15.
        QTest::newRow("letters") << u"otuz"_qs << u"15"_qs << DigitsOnlyFilter::refusalText();
        QTest::newRow("NUL") << u"3"_qs + QChar(0) << u"15"_qs << DigitsOnlyFilter::refusalText();
        // Eleven digits exceed the int range (2147483647), which gets its own message.
        QTest::newRow("too large")
            << u"99999999999"_qs << u"15"_qs << DigitsOnlyFilter::tooLargeText();
    }
    void theLoanPeriodRefusesPastes()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        SettingsWindow window(m_dir->path());
        window.show();
        auto *loan = child<QLineEdit>(window, "Edit1");
        loan->selectAll();
        QApplication::clipboard()->setText(pasted);
        loan->paste();
        // Lets any queued work for the refusal run before the field is checked.
        QCoreApplication::processEvents();
        QCOMPARE(loan->text(), expected);
        QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList { message });
        // loanPeriodDays follows the edit's text, whether the paste was taken or refused.
        QCOMPARE(window.loanPeriodDays(), std::optional<int>(expected.toInt()));
    }

    void backspaceIsAllowedInTheLoanPeriod()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        auto *loan = child<QLineEdit>(window, "Edit1");
        // With the cursor after "15", Backspace removes the 5 and no refusal beep is given.
        loan->setCursorPosition(2);
        QTest::keyClick(loan, Qt::Key_Backspace);
        QCOMPARE(loan->text(), u"1"_qs);
        QCOMPARE(m_dialogs->beeps(), 0);
    }

    void loanPeriodDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("days");
        QTest::newRow("number") << u"15"_qs << std::optional<int>(15);
        // Leading zeros parse ("007" gives 7). Empty text, a number too large for int and letters
        // all give no value.
        QTest::newRow("leading zeros") << u"007"_qs << std::optional<int>(7);
        QTest::newRow("zero") << u"0"_qs << std::optional<int>(0);
        QTest::newRow("empty") << QString() << std::optional<int>();
        QTest::newRow("too large") << u"99999999999"_qs << std::optional<int>();
        QTest::newRow("edited by hand in the file") << u"iki"_qs << std::optional<int>();
    }
    void loanPeriodDays()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, days);
        SettingsWindow window(m_dir->path());
        // setText skips the key filter, so any text can be tested, as a hand-edited file could
        // hold.
        child<QLineEdit>(window, "Edit1")->setText(text);
        QCOMPARE(window.loanPeriodDays(), days);
    }

    void titleFieldsCapitaliseWordStarts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // A full stop starts a new word, 'i' capitalises to 'İ', and a hyphen does not start a new
        // word.
        QTest::newRow("after a full stop") << u"Edit2"_qs << u"ali. veli"_qs << u"Ali. Veli"_qs;
        QTest::newRow("dotted capital I") << u"Edit3"_qs << u"istanbul"_qs << u"İstanbul"_qs;
        QTest::newRow("not after a hyphen") << u"Edit4"_qs << u"yaz-kış"_qs << u"Yaz-kış"_qs;
        QTest::newRow("fifth field") << u"Edit5"_qs << u"eski kitaplar"_qs << u"Eski Kitaplar"_qs;
        QTest::newRow("sixth field") << u"Edit6"_qs << u"okuyanlar"_qs << u"Okuyanlar"_qs;
        QTest::newRow("last field") << u"Edit8"_qs << u"en çok"_qs << u"En Çok"_qs;
    }
    void titleFieldsCapitaliseWordStarts()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        SettingsWindow window(m_dir->path());
        window.show();
        auto *edit = window.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->clear();
        typeText(edit, typed);
        QCOMPARE(edit->text(), expected);
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settingswindow.moc"
