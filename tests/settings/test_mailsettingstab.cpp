/*
 * Drives SettingsWindow's mail tab the way a user would, with key events and clicks on widgets
 * found by object name. It then checks what reaches Settings.ini, which MailSettings the window
 * reports, which dialogs appear, and what an SMTP test server receives. ScriptedDialogs records
 * every dialog the window shows and answers its input boxes with scripted values. The SMTP server
 * is started once for the run and cleared before each test, and each test gets a fresh temporary
 * folder. The tests cover defaults, saving and reopening, port and code page input filtering, file
 * permissions, and the test-message button.
 */
#include "cp1254validator.h"
#include "mailsettingsfile.h"
#include "mailsettingstab.h"
#include "scripteddialogs.h"
#include "settingswindow.h"
#include "smtptestserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int fileMode(const QString &path)
{
    struct stat info
    {
    };
    // Keeps only the permission bits of st_mode, such as 0600. A failed stat gives -1, so a
    // missing file matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

template<typename T>
T *child(QWidget &window, const QString &name)
{
    // A missing name stops the whole run through qFatal, rather than returning null to callers
    // that use the result at once.
    T *w = window.findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

/** Types text key by key, as a keyboard would (Turkish letters too); "\n" is Return. */
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        // The key code is the upper-cased character's code point, while the event text carries the
        // character as typed. The widget therefore inserts the text, including Turkish letters.
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

/** Sends one key that types text, as a keyboard layout holding such a character would. */
void typeCharacter(QWidget *widget, const QString &text)
{
    // Key_unknown with a text leaves only the text to act on, so characters such as emoji reach
    // the box's input filtering.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

/** Replaces what a box holds as a user would: select all, delete, type. */
template<typename Edit>
void retype(Edit *edit, const QString &text)
{
    // Select all followed by Delete empties the box through key events, so the replacement goes
    // through the same key handling as typing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

} // namespace

class TestMailSettingsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Recreated in init and reset in cleanup, so recorded dialogs and pending answers never carry
    // into the next test.
    std::unique_ptr<belvira::test::ScriptedDialogs> m_dialogs;
    ::test::SmtpTestServer m_server;

    QString settingsPath() const { return m_dir->filePath(u"Settings.ini"_s); }

    /** Opens the window on its mail tab. */
    std::unique_ptr<SettingsWindow> openMailTab()
    {
        auto window = std::make_unique<SettingsWindow>(m_dir->path());
        window->show();
        auto *tabs = child<QTabWidget>(*window, u"settingsTabs"_s);
        tabs->setCurrentWidget(child<QWidget>(*window, u"TabSheetPosta"_s));
        return window;
    }

    /** Points the tab at the test server with a sender, as a user would type it. */
    void typeServer(SettingsWindow &window, int port)
    {
        // Uses the loopback address with the given port. The sender's name and address are filled
        // because the test-message checks look at the envelope sender and the From header.
        retype(child<QLineEdit>(window, u"ServidorSMTP"_s), u"127.0.0.1"_s);
        retype(child<QLineEdit>(window, u"Porta"_s), QString::number(port));
        retype(child<QLineEdit>(window, u"NomeRemetente"_s), u"Okul Kütüphanesi"_s);
        retype(child<QLineEdit>(window, u"EmailRemetente"_s), u"kutuphane@okul.k12.tr"_s);
    }

    void pressTestButton(SettingsWindow &window)
    {
        // A wrong caption fails the test. QCOMPARE returns only from this helper, so the click is
        // skipped, but the caller goes on.
        auto *button = child<QPushButton>(window, u"BtnDenemePosta"_s);
        QCOMPARE(button->text(), u"Deneme postası gönder"_s);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    // The SMTP server starts once for all tests; init only clears what it has received.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dialogs = std::make_unique<belvira::test::ScriptedDialogs>();
        // Messages left over from an earlier test are read and then cleared, so counts in the next
        // test start at zero.
        m_server.messages();
        m_server.clear();
    }
    void cleanup() { m_dialogs.reset(); }

    void theTabShowsMailOffWithTheDefaultNotices()
    {
        auto window = openMailTab();
        // With no Settings.ini, the tab shows mail off, port 25, a masked password and the default
        // caption, and every notice shows its default texts.
        QVERIFY(!child<QCheckBox>(*window, u"ChkPosta"_s)->isChecked());
        QCOMPARE(child<QCheckBox>(*window, u"ChkPosta"_s)->text(),
            u"E-posta bildirimleri gönderilsin"_s);
        QCOMPARE(child<QLineEdit>(*window, u"Porta"_s)->text(), u"25"_s);
        QCOMPARE(child<QLineEdit>(*window, u"Senha"_s)->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(*window, u"LabelLoginForm"_s)->text(), u"Şifreyi unuttum"_s);
        auto *notices = child<QTabWidget>(*window, u"PostaBildirimleri"_s);
        QCOMPARE(notices->count(), kMailNoticeCount);
        // Tab i holds notice i in MailNotice order and is named by noticeKey. Its widgets are
        // named with that key plus Ativo, Titulo or Mensagem.
        for (int i = 0; i < kMailNoticeCount; ++i) {
            const MailNotice n = MailNotice(i);
            const QString key = MailSettings::noticeKey(n);
            QCOMPARE(notices->widget(i)->objectName(), key);
            QCOMPARE(notices->tabText(i), MailSettings::noticeTitle(n));
            QVERIFY(child<QCheckBox>(*window, key + u"Ativo"_s)->isChecked());
            QCOMPARE(child<QLineEdit>(*window, key + u"Titulo"_s)->text(),
                MailSettings::defaultNotice(n).subject);
            // The body box shows the default lines joined with newlines.
            QCOMPARE(child<QPlainTextEdit>(*window, key + u"Mensagem"_s)->toPlainText(),
                MailSettings::defaultNotice(n).body.join(u'\n'));
        }
        // The window's own MailSettings must equal a default-built one.
        QVERIFY(sameMailSettings(window->mailSettings(), MailSettings()));
    }

    void whatIsTypedIsThereAfterClosingAndOpeningAgain()
    {
        {
            // The window lives in an inner scope, so it is destroyed after OK, before the file and
            // a new window are examined.
            auto window = openMailTab();
            clickCheckBox(child<QCheckBox>(*window, u"ChkPosta"_s));
            retype(child<QLineEdit>(*window, u"ServidorSMTP"_s), u"posta.okul.k12.tr"_s);
            retype(child<QLineEdit>(*window, u"Porta"_s), u"5a87"_s); // the letter is refused
            retype(child<QLineEdit>(*window, u"Usuario"_s), u"kütüphane"_s);
            retype(child<QLineEdit>(*window, u"Senha"_s), u"Şifre=1"_s);
            retype(child<QLineEdit>(*window, u"NomeRemetente"_s), u"Çağ İlkokulu"_s);
            retype(child<QLineEdit>(*window, u"EmailRemetente"_s), u"kutuphane@cag.k12.tr"_s);
            auto *notices = child<QTabWidget>(*window, u"PostaBildirimleri"_s);
            // Shows the SenhaForcada page before its widgets are clicked and typed into.
            notices->setCurrentIndex(3);
            clickCheckBox(child<QCheckBox>(*window, u"SenhaForcadaAtivo"_s));
            retype(child<QLineEdit>(*window, u"SenhaForcadaTitulo"_s), u"Yeni şifreniz"_s);
            retype(child<QPlainTextEdit>(*window, u"SenhaForcadaMensagem"_s),
                u"Sayın :nome,\n\nşifreniz: :senha\nİyi günler."_s);
            notices->setCurrentIndex(2);
            retype(child<QLineEdit>(*window, u"LabelLoginForm"_s), u"Şifremi unuttum"_s);
            retype(child<QLineEdit>(*window, u"MensagemEmailEnviado"_s), u"Gönderildi."_s);
            // OK closes the window and writes the file.
            QTest::mouseClick(child<QPushButton>(*window, u"OkBtn"_s), Qt::LeftButton);
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(m_dialogs->beeps(), 1); // the letter in the port
        const QByteArray bytes = readBytes(settingsPath());
        // The port is 587 because the letter was dropped from 5a87. Texts are stored as code page
        // bytes, and the password's equals sign is written unquoted.
        QVERIFY(bytes.contains("[Posta]\r\nEtkin=1\r\nServidorSMTP=posta.okul.k12.tr\r\n"
                               "Porta=587\r\nUsuario=k\xFCt\xFCphane\r\nSenha=\xDEifre=1\r\n"));
        // Four body lines, the empty one included, give Satirlar=4.
        QVERIFY(bytes.contains("Satirlar=4\r\nMensagem1=Say\xFDn :nome,\r\nMensagem2=\r\n"
                               "Mensagem3=\xFEifreniz: :senha\r\nMensagem4=\xDDyi g\xFCnler.\r\n"));

        // A new window and the static mailSettings(path) must both return what was typed.
        for (const MailSettings &s : { SettingsWindow(m_dir->path()).mailSettings(),
                 SettingsWindow::mailSettings(m_dir->path()) }) {
            QVERIFY(s.attached);
            QCOMPARE(s.server, u"posta.okul.k12.tr"_s);
            QCOMPARE(s.port, 587);
            QCOMPARE(s.user, u"kütüphane"_s);
            QCOMPARE(s.password, u"Şifre=1"_s);
            QCOMPARE(s.senderName, u"Çağ İlkokulu"_s);
            QCOMPARE(s.senderAddress, u"kutuphane@cag.k12.tr"_s);
            const MailNoticeText &forced = s.notice(MailNotice::PasswordForced);
            // The click switched off the forced-password notice, while UserAdded stays active by
            // default.
            QVERIFY(!forced.active);
            QCOMPARE(forced.subject, u"Yeni şifreniz"_s);
            QCOMPARE(forced.body,
                QStringList(
                    { u"Sayın :nome,"_s, QString(), u"şifreniz: :senha"_s, u"İyi günler."_s }));
            QVERIFY(s.notice(MailNotice::UserAdded).active);
            QCOMPARE(s.forgottenLinkCaption, u"Şifremi unuttum"_s);
            QCOMPARE(s.sentMessage, u"Gönderildi."_s);
        }
        // The reopened window shows it in its fields.
        auto window = openMailTab();
        QVERIFY(child<QCheckBox>(*window, u"ChkPosta"_s)->isChecked());
        QCOMPARE(child<QLineEdit>(*window, u"Porta"_s)->text(), u"587"_s);
        QCOMPARE(child<QPlainTextEdit>(*window, u"SenhaForcadaMensagem"_s)->toPlainText(),
            u"Sayın :nome,\n\nşifreniz: :senha\nİyi günler."_s);
        QVERIFY(!child<QCheckBox>(*window, u"SenhaForcadaAtivo"_s)->isChecked());
    }

    void anEmptyPortIsTheUsualOne()
    {
        auto window = openMailTab();
        child<QLineEdit>(*window, u"Porta"_s)->clear();
        // An empty port box gives the default port 25, not 0.
        QCOMPARE(window->mailSettings().port, 25);
    }

    void aFileWithoutMailStaysWithoutIt_data()
    {
        QTest::addColumn<QString>("change");
        // Each row names the widget to change before accepting; written says whether mail sections
        // should appear in the file.
        QTest::addColumn<bool>("written");
        QTest::newRow("only looked at") << QString() << false;
        QTest::newRow("switched on") << u"ChkPosta"_s << true;
        QTest::newRow("a server typed") << u"ServidorSMTP"_s << true;
        QTest::newRow("a body line typed") << u"AlteraUsuarioMensagem"_s << true;
    }
    void aFileWithoutMailStaysWithoutIt()
    {
        QFETCH(QString, change);
        QFETCH(bool, written);
        // The starting file holds only an unrelated section, whose key must survive the save.
        const QByteArray old = "[Kisitlama]\r\nS\xFCre=21\r\n";
        {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        auto window = openMailTab();
        if (change == u"ChkPosta")
            clickCheckBox(child<QCheckBox>(*window, change));
        else if (change == u"ServidorSMTP")
            typeText(child<QLineEdit>(*window, change), u"posta"_s);
        else if (!change.isEmpty())
            typeText(child<QPlainTextEdit>(*window, change), u"ek"_s);
        window->accept();
        const QByteArray bytes = readBytes(settingsPath());
        // Opening and accepting alone adds no mail sections. Any change to a mail field writes
        // [Posta] together with the notice sections.
        QCOMPARE(bytes.contains("[Posta]"), written);
        QCOMPARE(bytes.contains("[Posta.AlteraUsuario]"), written);
        // The unrelated key survives every save.
        QVERIFY(bytes.contains("S\xFCre=21\r\n"));
        // Etkin=1 appears only when the check box was clicked.
        QCOMPARE(bytes.contains("Etkin=1"), change == u"ChkPosta");
    }

    void theSettingsFileIsReadableByItsOwnerAlone_data()
    {
        // Each row says whether a world-readable file already exists, and whether the file is made
        // by createFileIfMissing or by accepting the window.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("created at the first start") << false << true;
        QTest::newRow("created on closing") << false << false;
        QTest::newRow("once readable by all") << true << false;
    }
    void theSettingsFileIsReadableByItsOwnerAlone()
    {
        QFETCH(bool, existing);
        QFETCH(bool, firstStart);
        // A usual umask, whatever the test runner's is.
        const mode_t oldMask = ::umask(022);
        const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        if (existing) {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Posta]\r\nSenha=eski\r\n");
            file.close();
            // An existing file made readable by all must be narrowed to 0600 when it is saved.
            QVERIFY(::chmod(QFile::encodeName(settingsPath()).constData(), 0644) == 0);
        }
        SettingsWindow window(m_dir->path());
        if (firstStart) {
            QVERIFY(window.createFileIfMissing());
        } else {
            window.show();
            child<QLineEdit>(window, u"Senha"_s)->setText(u"gizli"_s);
            window.accept();
        }
        // Every path ends with owner read and write only.
        QCOMPARE(fileMode(settingsPath()), 0600);
        // Setting the mode shows no dialog.
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void aBodyBoxRefusesWhatTheCodePageCannotHold_data()
    {
        // Each row gives the text to type or paste and what the refusal message should quote: the
        // character itself, or the U+ code for a tab.
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        QTest::newRow("typed emoji") << false << u"📚"_s << u"📚"_s;
        QTest::newRow("typed Arabic letter") << false << u"م"_s << u"م"_s;
        // A multi-line paste is refused whole when any one character cannot be stored, even though
        // the rest could be.
        QTest::newRow("pasted lines with Cyrillic") << true << u"iyi\nЖ satır"_s << u"Ж"_s;
        QTest::newRow("pasted tab") << true << u"a\tb"_s << u"U+0009"_s;
    }
    void aBodyBoxRefusesWhatTheCodePageCannotHold()
    {
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, refused);
        auto window = openMailTab();
        auto *box = child<QPlainTextEdit>(*window, u"AdicionaUsuarioMensagem"_s);
        retype(box, u"Merhaba :nome\nşifre"_s);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(8); // after "Merhaba "
        box->setTextCursor(cursor);
        if (paste) {
            QApplication::clipboard()->setText(text);
            box->paste();
        } else {
            typeCharacter(box, text);
        }
        // The refused input leaves the text and the cursor position unchanged.
        QCOMPARE(box->toPlainText(), u"Merhaba :nome\nşifre"_s);
        QCOMPARE(box->textCursor().position(), 8);
        // Events are processed before the dialogs are checked, so a warning posted from the input
        // handling can appear.
        QCoreApplication::processEvents();
        // Exactly one warning is shown, whose text is the validator's refusal text for that
        // character.
        QCOMPARE(m_dialogs->texts(), QStringList { Cp1254Validator::refusalText(refused) });
        QCOMPARE(m_dialogs->shown().first().icon, Dialogs::Icon::Warning);
        // Undo never brings the refused text back.
        QTest::keySequence(box, QKeySequence::Undo);
        QCoreApplication::processEvents();
        QVERIFY(!box->toPlainText().contains(text));
        QCOMPARE(m_dialogs->texts().size(), 1);
        // Redo likewise brings back nothing that was refused.
        QTest::keySequence(box, QKeySequence::Redo);
        QCOMPARE(box->toPlainText(), u"Merhaba :nome\nşifre"_s);
        // Puts the cursor back at position 8, so the next typing lands after "Merhaba ".
        box->setTextCursor(cursor);
        // What follows is taken as usual, and what the box holds is saved.
        typeText(box, u"Sayın "_s);
        window->accept();
        // The saved first line has the typed word at position 8, and no second warning was shown
        // while typing it.
        QCOMPARE(SettingsWindow::mailSettings(m_dir->path()).notice(MailNotice::UserAdded).body,
            QStringList({ u"Merhaba Sayın :nome"_s, u"şifre"_s }));
        QCOMPARE(m_dialogs->texts().size(), 1);
    }

    void theLineEditsRefuseWhatTheCodePageCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        // One row per single-line mail field; a paste into each must be refused.
        for (const char *name : { "ServidorSMTP", "Usuario", "Senha", "NomeRemetente",
                 "EmailRemetente", "SenhaTrocadaTitulo", "LabelLoginForm", "MensagemEmailEnviado" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theLineEditsRefuseWhatTheCodePageCannotHold()
    {
        QFETCH(QString, field);
        auto window = openMailTab();
        auto *edit = child<QLineEdit>(*window, field);
        edit->setText(u"Öğün"_s);
        // The paste mixes a storable x with an emoji, and the whole paste is refused, leaving the
        // text as set.
        QApplication::clipboard()->setText(u"x📚"_s);
        edit->paste();
        QCOMPARE(edit->text(), u"Öğün"_s);
        QCoreApplication::processEvents();
        QCOMPARE(m_dialogs->texts(), QStringList { Cp1254Validator::refusalText(u"📚"_s) });
    }

    void theTestMessageGoesWithWhatTheTabShows()
    {
        auto window = openMailTab();
        // Sends through the test server using what was typed. The recipient's address is scripted
        // as the answer to the input box.
        typeServer(*window, m_server.port());
        retype(child<QLineEdit>(*window, u"Usuario"_s), u"okul"_s);
        retype(child<QLineEdit>(*window, u"Senha"_s), u"dogru"_s);
        m_dialogs->answerInput(u"ogretmen@okul.k12.tr"_s);
        pressTestButton(*window);

        // The server reports each message as a JSON object with the envelope sender, the
        // recipients, headers, the authentication used and the body.
        const QList<QJsonObject> mails = m_server.messages(1);
        QCOMPARE(mails.size(), 1);
        const QJsonObject mail = mails.first();
        QCOMPARE(mail["mail_from"].toString(), u"kutuphane@okul.k12.tr"_s);
        QCOMPARE(mail["rcpt_tos"].toArray(), QJsonArray { u"ogretmen@okul.k12.tr"_s });
        QVERIFY(mail["from"].toString().contains(u"Okul Kütüphanesi"_s));
        QCOMPARE(mail["subject"].toString(), MailSettingsTab::testSubject());
        // The user name and password typed in the tab are sent with the LOGIN mechanism.
        QCOMPARE(mail["auth"].toArray(), QJsonArray({ u"LOGIN"_s, u"okul"_s, u"dogru"_s }));
        QVERIFY(mail["body"].toString().contains(u"Belvira'nın e-posta ayarlarını"_s));

        const QList<belvira::test::ScriptedDialogs::Shown> shown = m_dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].value, u"kutuphane@okul.k12.tr"_s); // the input box offers the sender
        QCOMPARE(shown[1].icon, Dialogs::Icon::Information);
        // The success box quotes the server's reply.
        QVERIFY2(shown[1].text.contains(u"250 2.0.0 Ileti kuyrukta"_s), qPrintable(shown[1].text));
        // Nothing was saved by the test.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void aFailedTestMessageShowsWhy_data()
    {
        // A port of -1 selects the running test server. The unreachable row uses a port from
        // closedLocalPort.
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("expected");
        QTest::newRow("recipient refused")
            << u"127.0.0.1"_s << -1 << u"refuse@okul.k12.tr"_s << u"550 5.1.1 No such user here"_s;
        QTest::newRow("no server listening") << u"127.0.0.1"_s << ::test::closedLocalPort()
                                             << u"ogretmen@okul.k12.tr"_s << u"bağlanılamadı"_s;
        QTest::newRow("no server given")
            << QString() << -1 << u"ogretmen@okul.k12.tr"_s << u"Posta sunucusu girilmemiş."_s;
    }
    void aFailedTestMessageShowsWhy()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, recipient);
        QFETCH(QString, expected);
        auto window = openMailTab();
        typeServer(*window, port < 0 ? m_server.port() : port);
        // The server box is overwritten after typeServer, so the empty-server row leaves it blank.
        child<QLineEdit>(*window, u"ServidorSMTP"_s)->setText(server);
        m_dialogs->answerInput(recipient);
        pressTestButton(*window);

        const QList<belvira::test::ScriptedDialogs::Shown> shown = m_dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].icon, Dialogs::Icon::Critical);
        // The error box starts with a fixed first line and must go on to give a reason.
        QVERIFY(shown[1].text.startsWith(u"Deneme postası gönderilemedi.\n"_s));
        QVERIFY(shown[1].text.size() > u"Deneme postası gönderilemedi.\n"_s.size());
        QVERIFY2(shown[1].text.contains(expected), qPrintable(shown[1].text));
        // No message reaches the server.
        QVERIFY(m_server.messages(1, 300).isEmpty());
        // A failure leaves the window open.
        QVERIFY(window->isVisible());
    }

    void cancellingTheAddressSendsNothing()
    {
        auto window = openMailTab();
        typeServer(*window, m_server.port());
        m_dialogs->answerInput(QString()); // cancel
        pressTestButton(*window);
        // Only the input box was shown: cancelling stops before any connection or result box.
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY(m_server.messages(1, 300).isEmpty());
    }
};

QTEST_MAIN(TestMailSettingsTab)
#include "test_mailsettingstab.moc"
