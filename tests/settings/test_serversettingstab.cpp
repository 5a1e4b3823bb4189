/*
 * Tests the server tab of the settings window. Typed server fields are saved to Sunucu.ini when OK
 * is pressed and shown again in a new window, and a window closed without changes writes no choice
 * file. A choice that cannot be kept leaves the window open on the server tab with an error. The
 * test button reports failure or the server's version, both server buttons require a database
 * name, and the window must fit a small screen with this tab showing. typeInto fills the checkbox
 * and the five edits through key events; ScriptedDialogs records every message.
 */
#include "scripteddialogs.h"
#include "serverchoice.h"
#include "serversettingstab.h"
#include "settingswindow.h"
#include "testserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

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

/** Types text key by key, as a keyboard would (letters outside Latin-1 too). */
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// What one test types into the tab, filled positionally in the order enabled, host, port,
// database, user, password; enabled defaults to true.
struct Typed
{
    bool enabled = true;
    QString host, port, database, user, password;
};

// Sets the checkbox directly, then clears each of the five edits and types into it in a fixed
// order, so no initial text mixes with the typed one.
void typeInto(QWidget &window, const Typed &t)
{
    child<QCheckBox>(window, "SunucuEtkin")->setChecked(t.enabled);
    const std::pair<const char *, QString> fields[]
        = { { "SunucuAdres", t.host }, { "SunucuPort", t.port }, { "SunucuVeritabani", t.database },
              { "SunucuKullanici", t.user }, { "SunucuParola", t.password } };
    for (const auto &[name, text] : fields) {
        QLineEdit *edit = child<QLineEdit>(window, name);
        edit->clear();
        typeText(edit, text);
    }
}

} // namespace

class TestServerSettingsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;

    QString choicePath() const { return m_dir->filePath(u"Sunucu.ini"_s); }

    void clickOk(SettingsWindow &window)
    {
        QTest::mouseClick(child<QPushButton>(window, "OkBtn"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_dir.reset();
    }

    void aTypedServerIsSavedOnCloseAndShownAgain()
    {
        {
            SettingsWindow window(m_dir->path());
            window.show();
            // The password edit hides what is typed.
            QCOMPARE(child<QLineEdit>(window, "SunucuParola")->echoMode(), QLineEdit::Password);
            typeInto(window,
                { true, u"okul-sunucu"_s, u"6543"_s, u"kitaplık"_s, u"öğretmen"_s, u"Şifre 1"_s });
            clickOk(window);
            QVERIFY(!window.isVisible());
            // A successful close shows no dialog; if one was shown, its text becomes the failure
            // message.
            QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->lastText()));
        }
        // The scope closes the first window before the file is read, so the loaded values come
        // from disk alone.
        const StoreAddress saved = loadServerChoice(m_dir->path());
        QVERIFY(saved.isServer());
        QCOMPARE(saved.host, u"okul-sunucu"_s);
        QCOMPARE(saved.port, 6543);
        QCOMPARE(saved.database, u"kitaplık"_s);
        QCOMPARE(saved.user, u"öğretmen"_s);
        QCOMPARE(saved.password, u"Şifre 1"_s);

        SettingsWindow again(m_dir->path());
        again.show();
        // A new window shows the saved choice, and serverChoice returns the same address as the
        // file.
        QVERIFY(child<QCheckBox>(again, "SunucuEtkin")->isChecked());
        QCOMPARE(child<QLineEdit>(again, "SunucuVeritabani")->text(), u"kitaplık"_s);
        QCOMPARE(again.serverChoice(), saved);
    }

    void aWindowClosedWithoutChangeWritesNoChoice()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        clickOk(window);
        QVERIFY(!window.isVisible());
        // Settings.ini is still written although no server choice is.
        QVERIFY(!QFile::exists(choicePath()));
        QVERIFY(QFile::exists(m_dir->filePath(u"Settings.ini"_s)));
    }

    void aChoiceThatCannotBeKeptKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QString>("message");
        // Rows: an empty database name, a port above 65535, and a folder standing where Sunucu.ini
        // should be written. Each gives the fragment its error message must contain.
        QTest::newRow("no database")
            << QString() << u"5432"_s << false << u"veritabanının adı yazılmalıdır"_s;
        QTest::newRow("port out of range")
            << u"kitap"_s << u"70000"_s << false << u"Port 1 ile 65535"_s;
        QTest::newRow("file not written")
            << u"kitap"_s << u"5432"_s << true << u"Sunucu seçimi kaydedilemedi:\n"_s;
    }
    void aChoiceThatCannotBeKeptKeepsTheWindowOpen()
    {
        QFETCH(QString, database);
        QFETCH(QString, port);
        QFETCH(bool, unwritable);
        QFETCH(QString, message);
        if (unwritable)
            QVERIFY(QDir().mkpath(choicePath())); // a folder where the file should be
        SettingsWindow window(m_dir->path());
        window.show();
        typeInto(window, { true, u"okul"_s, port, database, u"ogretmen"_s, QString() });
        clickOk(window);
        // The window stays open, shows a single critical message, switches to the server tab and
        // saves no server.
        QVERIFY(window.isVisible());
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY2(m_dialogs->lastText().contains(message), qPrintable(m_dialogs->lastText()));
        QCOMPARE(child<QTabWidget>(window, "settingsTabs")->currentWidget()->objectName(),
            u"TabSheetSunucu"_s);
        QVERIFY(!loadServerChoice(m_dir->path()).isServer());

        // Going back to the files, as the window showed them, lets it close.
        child<QCheckBox>(window, "SunucuEtkin")->setChecked(false);
        if (!unwritable) {
            clickOk(window);
            QVERIFY(!window.isVisible());
        }
    }

    void tryingAServerThatIsNotThereSaysWhy()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        // The checkbox is off: the test button tries the typed server whether or not it is chosen.
        typeInto(window, { false, u"127.0.0.1"_s, u"1"_s, u"kitap"_s, u"ogretmen"_s, u"x"_s });
        QTest::mouseClick(child<QPushButton>(window, "SunucuDene"), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Critical);
        QVERIFY2(m_dialogs->lastText().contains(u"kitap (127.0.0.1:1)"_s),
            qPrintable(m_dialogs->lastText()));
        QVERIFY2(m_dialogs->lastText().contains(u"sunucu çalışmıyor"_s),
            qPrintable(m_dialogs->lastText()));
        // The busy cursor is removed even when the attempt fails.
        QVERIFY(!QApplication::overrideCursor());
    }

    void tryingARunningServerShowsItsVersion()
    {
        // The server's address and credentials come from this macro.
        BELVIRA_REQUIRE_TEST_SERVER(server);
        SettingsWindow window(m_dir->path());
        window.show();
        typeInto(window,
            { true, server->host, QString::number(server->port), server->database, server->user,
                server->password });
        QTest::mouseClick(child<QPushButton>(window, "SunucuDene"), Qt::LeftButton);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Information);
        // The check only needs a version text starting with "1" after the product name, for
        // example "PostgreSQL 16.2".
        QVERIFY2(m_dialogs->lastText().contains(u"Sunucunun sürümü: PostgreSQL 1"_s),
            qPrintable(m_dialogs->lastText()));
        QVERIFY(!QApplication::overrideCursor());
    }

    void theServerButtonsNeedADatabaseName()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        int moves = 0;
        // Replaces the move action with a counter, so the test can see whether the button ever got
        // past its checks.
        window.findChild<ServerSettingsTab *>()->setMoveCommand(
            [&](const StoreAddress &) { ++moves; });
        for (const char *button : { "SunucuDene", "SunucuyaAktar" })
            QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
        // With no database name, each of the two buttons shows its own error, giving two dialogs,
        // and the move never runs.
        QCOMPARE(m_dialogs->shown().size(), 2);
        QVERIFY(m_dialogs->lastText().contains(u"veritabanının adı"_s));
        QCOMPARE(moves, 0);

        // Only the database name is typed, and the server is not chosen.
        typeInto(window, { false, QString(), QString(), u"kitap"_s, QString(), QString() });
        StoreAddress asked;
        window.findChild<ServerSettingsTab *>()->setMoveCommand(
            [&](const StoreAddress &a) { asked = a; });
        QTest::mouseClick(child<QPushButton>(window, "SunucuyaAktar"), Qt::LeftButton);
        QVERIFY(asked.isServer()); // the typed server, chosen or not
        QCOMPARE(asked.database, u"kitap"_s);
        // An empty port field falls back to 5432.
        QCOMPARE(asked.port, 5432);
    }

    void theWindowFitsASmallScreenOnTheServerTab()
    {
        SettingsWindow window(m_dir->path());
        window.show();
        child<QTabWidget>(window, "settingsTabs")
            ->setCurrentWidget(child<QWidget>(window, "TabSheetSunucu"));
        // The size the window asks for, never smaller than its minimum, must fit within 1024 by
        // 740 pixels while the server tab is current.
        const QSize size = window.sizeHint().expandedTo(window.minimumSizeHint());
        QVERIFY2(size.width() <= 1024 && size.height() <= 740,
            qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
};

QTEST_MAIN(TestServerSettingsTab)
#include "test_serversettingstab.moc"
