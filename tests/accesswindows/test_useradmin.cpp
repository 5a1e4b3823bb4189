// The user list and editor, and the profile list and editor, driven through their windows:
// adding with the proposed password, changing, deleting, refusals, the supervisor's
// password reset, profiles and the one id sequence they share with users.
#include "accessfixture.h"
#include "modalwindow.h"
#include "passwordcodec.h"
#include "profilelistwindow.h"
#include "userlistwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

using namespace belvira;
using namespace belvira::test;

namespace {
/** The store prepared and the first administrator logged in. */
void logInAdmin(AccessFixture &f)
{
    // Clearing the recorded dialogs after the administrator's login means each test's checks on
    // shown(), texts() and lastText() see only what its own clicks produced.
    f.prepare();
    QVERIFY(f.control().checkLogin("Admin", "Vorek"));
    f.dialogs().clear();
}

// Reads the UCCadUser row with this id into a map keyed by column name. The map is empty when no
// row exists, which the tests use to prove a deletion. Profiles live in the same table, marked by
// Tipo "P", so this reads them too.
QVariantMap storedRow(AccessFixture &f, int id)
{
    QSqlQuery q
        = f.connection().query("SELECT * FROM UCCadUser WHERE IdUser = :id", { { "id", id } });
    QVariantMap row;
    if (q.next()) {
        // Column names come from the query's record, so the map holds every column that SELECT *
        // returned. Only the first matching row is read.
        for (int c = 0; c < q.record().count(); ++c)
            row.insert(q.record().fieldName(c), q.value(c));
    }
    return row;
}

// Counts the UCCadPerm rows held under an id. Users and profiles draw from one id sequence, so the
// same count serves both.
int rightsCount(AccessFixture &f, int id)
{
    return f.connection()
        .scalar("SELECT COUNT(*) FROM UCCadPerm WHERE IdUser = :id", { { "id", id } })
        .toInt();
}

// Inserts a user straight into the store, without the editor, so no trimming or refusal applies.
// The tests rely on this to plant a login such as "bos " with a trailing blank. The e-mail is the
// login plus "@okul", which the change test expects to find in the editor.
void addUser(AccessFixture &f, int id, const QString &name, const QString &login, int profile = 0)
{
    UserRow u;
    u.id = id;
    u.name = name;
    u.login = login;
    // Encrypting through the control gives the stored form that a login check compares against, so
    // tests can log in with the plain "eski".
    u.storedPassword = f.control().encryptPassword("eski");
    u.email = login + "@okul";
    u.profile = profile;
    f.store().insertUser(u);
}

/** Selects the row whose column holds text. */
bool selectRow(QDialog &list, const QString &text, int column)
{
    // The first row whose cell in the column matches the text exactly is selected. False means no
    // row matched. The user list keeps logins in column 1 and the profile list keeps names in
    // column 0.
    auto grid = list.findChild<QTableWidget *>("DBGrid1");
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, column)->text() == text) {
            grid->selectRow(r);
            return true;
        }
    }
    return false;
}

QPushButton *button(QWidget *w, const QString &name)
{
    // Looks up a push button by its object name, which is how every window here names its buttons.
    return child<QPushButton>(w, name);
}

/** Fills the user editor's name and login when it opens, then presses save. */
void saveUserEditor(const QString &name, const QString &login, bool *stillOpen = nullptr)
{
    // The handler is registered before the click that opens TIncUserForm, and it runs on the open
    // editor. Name and login are captured by value because the handler outlives this call.
    whenModal("TIncUserForm", [=](QWidget *editor) {
        // A null name leaves the name field as the editor filled it. A change test uses this to
        // alter only the login.
        if (!name.isNull())
            child<QLineEdit>(editor, "EditNome")->setText(name);
        child<QLineEdit>(editor, "EditLogin")->setText(login);
        button(editor, "btGravar")->click();
        // A refused save leaves the editor visible, so visibility after the click tells refusal
        // from success. The editor is then closed so the modal run ends and the opening click
        // returns.
        if (stillOpen)
            *stillOpen = editor->isVisible();
        if (editor->isVisible())
            editor->close();
    });
}
} // namespace

class TestUserAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listShowsTheTextsAndTheUsers()
    {
        AccessFixture f;
        logInAdmin(f);
        addUser(f, 2, "Zeynep", "zeynep");
        addUser(f, 3, "Çağla", "çağla");
        // The callback receives the selected user when the rights button is pressed. This test
        // ignores it.
        UserListWindow list(f.control(), [](const UserRow &) {});
        QCOMPARE(list.objectName(), "TFormCadUser");
        QCOMPARE(list.windowTitle(), "Güvenlik");
        QCOMPARE(child<QLabel>(&list, "lbDescricao")->text(), "Kullanıcı Ayarları");
        const QStringList buttons
            = { "btAdic", "BtAlt", "BtExclui", "BtAcess", "BtPass", "BtExit" };
        const QStringList texts = { "Ekle", "Değiştir", "Sil", "Yetki Ver", "Şifre", "Kapat" };
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(button(&list, buttons[i])->text(), texts[i]);
        auto grid = child<QTableWidget>(&list, "DBGrid1");
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), "İsim");
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), "Kullanıcı Adı");
        // The third column is hidden, so only name and login show.
        QVERIFY(grid->isColumnHidden(2));
        // By login in Turkish order: Admin, çağla, zeynep.
        QCOMPARE(grid->rowCount(), 3);
        // Row 1 holds çağla, which sorts between Admin and zeynep. A plain code-point sort would
        // place ç after z.
        QCOMPARE(grid->item(1, 1)->text(), "çağla");
        QCOMPARE(grid->item(2, 0)->text(), "Zeynep");
        // The window must fit within 1024×768.
        QVERIFY(list.width() <= 1024 && list.height() <= 768);
    }

    void addAsksThePasswordWithAProposal_data()
    {
        QTest::addColumn<QString>("typed"); // null: the box is cancelled
        QTest::addColumn<QString>("password");
        QTest::newRow("password typed") << "gizli1"
                                        << "gizli1";
        // With the box cancelled, the user is still stored, and the stored password is that of an
        // empty string.
        QTest::newRow("box cancelled") << QString() << "";
    }

    void addAsksThePasswordWithAProposal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        AccessFixture f;
        logInAdmin(f);
        UserListWindow list(f.control(), [](const UserRow &) {});
        // Queues the answer that the next input box will return. A null string stands for Cancel.
        f.dialogs().answerInput(typed);
        // The clock is read before and after the click, so the proposal's minutes match one of the
        // two readings even if the minute turns during the click.
        const QTime before = QTime::currentTime();
        saveUserEditor("Veli Can", "veli");
        button(&list, "btAdic")->click();
        const QTime after = QTime::currentTime();

        const auto shown = f.dialogs().shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].caption, "\"veli\" adlı kullanıcı için yeni şifre belirle");
        QCOMPARE(shown[0].text, "Şifre : ");
        // The proposal: milliseconds and minutes of the clock, legacy-encoded.
        QCOMPARE(shown[0].value.size(), 7);
        // Five digits: three for the milliseconds, then two for the minutes. For example, at
        // 14:07:05.123 the digits are "12307", and right(2) gives 7.
        const QString digits = passwordcodec::legacyDecode(shown[0].value);
        QVERIFY2(QRegularExpression("^\\d{5}$").match(digits).hasMatch(), qPrintable(digits));
        QVERIFY(digits.right(2).toInt() == before.minute()
            || digits.right(2).toInt() == after.minute());
        if (typed.isNull()) {
            // Cancelling adds a second dialog, a warning that the password is empty. It is not a
            // refusal, since the row is still written below.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[1].text, "Giriş şifresi boş olamaz. \"veli\"");
            QCOMPARE(shown[1].icon, Dialogs::Icon::Warning);
        } else {
            QCOMPARE(shown.size(), 1);
        }
        const QVariantMap row = storedRow(f, 2);
        QCOMPARE(row["Login"].toString(), "veli");
        QCOMPARE(row["Nome"].toString(), "Veli Can");
        QCOMPARE(row["Tipo"].toString(), "U");
        QCOMPARE(row["Privilegiado"].toInt(), 0);
        QVERIFY(!row["Perfil"].isNull()); // no profile chosen: 0, as a change writes it
        QCOMPARE(row["Perfil"].toInt(), 0);
        // The stored password is the encrypted form of what was typed, or of "" when the box was
        // cancelled. checkLogin then accepts that same text.
        QCOMPARE(row["Senha"].toString(), f.control().encryptPassword(password));
        QVERIFY(f.control().checkLogin("veli", password));
        // The new user is listed and selected.
        QCOMPARE(list.selectedUser()->id, 2);
    }

    void refusedLoginKeepsTheEditorOpen_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Kullanıcı adı boş olamaz !";
        QTest::newRow("blanks") << "   "
                                << "Kullanıcı adı boş olamaz !";
        QTest::newRow("taken, small letters")
            << "admin"
            << "\"admin\" kullanıcı adını başka bir kullanıcı kullanıyor !";
        QTest::newRow("taken, capitals")
            << "ADMİN"
            << "\"ADMİN\" kullanıcı adını başka bir kullanıcı kullanıyor !";
        // Blanks around the login are trimmed before the check, and the message quotes the trimmed
        // login. The capitals case uses the dotted İ, so the match against "Admin" follows Turkish
        // case rules.
        QTest::newRow("taken, with blanks around it")
            << " admin "
            << "\"admin\" kullanıcı adını başka bir kullanıcı kullanıyor !";
    }

    void refusedLoginKeepsTheEditorOpen()
    {
        QFETCH(QString, login);
        QFETCH(QString, message);
        AccessFixture f;
        logInAdmin(f);
        UserListWindow list(f.control(), [](const UserRow &) {});
        bool stillOpen = false;
        QString typedName;
        // Captured by reference so the test can read back afterwards whether the editor stayed
        // open, what the name field held, and whether save was still enabled.
        whenModal("TIncUserForm", [&](QWidget *editor) {
            child<QLineEdit>(editor, "EditNome")->setText("Yeni");
            child<QLineEdit>(editor, "EditLogin")->setText(login);
            button(editor, "btGravar")->click();
            stillOpen = editor->isVisible();
            typedName = child<QLineEdit>(editor, "EditNome")->text();
            QVERIFY(button(editor, "btGravar")->isEnabled());
            editor->close();
        });
        button(&list, "btAdic")->click();
        QVERIFY(stillOpen);
        QCOMPARE(typedName, "Yeni");
        // Exactly one message is shown, so a refusal raises no other dialog.
        QCOMPARE(f.dialogs().texts(), QStringList { message });
        // Only the administrator remains stored, so a refused save writes nothing.
        QCOMPARE(f.store().users().size(), 1);
    }

    void loginIsStoredWithoutBlanksAtEitherEnd()
    {
        AccessFixture f;
        logInAdmin(f);
        UserListWindow list(f.control(), [](const UserRow &) {});
        f.dialogs().answerInput("kalem9");
        saveUserEditor("Deniz", " deniz ");
        button(&list, "btAdic")->click();
        // The login is stored trimmed, and the trimmed form is the one that logs in.
        QCOMPARE(storedRow(f, 2)["Login"].toString(), "deniz");
        QVERIFY(f.control().checkLogin("deniz", "kalem9"));

        // A login an older version stored with its blank still counts as taken.
        addUser(f, 3, "Boş", "bos ");
        f.dialogs().clear();
        bool stillOpen = false;
        // "BOS" is refused against the stored "bos ", so the check trims and ignores case on the
        // stored side as well.
        saveUserEditor("Başka", "BOS", &stillOpen);
        button(&list, "btAdic")->click();
        QVERIFY(stillOpen);
        QCOMPARE(f.dialogs().texts(),
            QStringList { "\"BOS\" kullanıcı adını başka bir kullanıcı kullanıyor !" });
        // Three users: the administrator, deniz and the planted "bos ".
        QCOMPARE(f.store().users().size(), 3);
    }

    void passwordsAreSetWithinTheLoginBox_data()
    {
        QTest::addColumn<bool>("reset"); // the supervisor's reset, else a new user's password
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        const QString tooLong = "Şifre en fazla 10 karakter olabilir";
        const QString letter = "\"Ω\" karakteri şifrede kullanılamaz";
        // Thirteen characters, past the ten-character limit named in the message.
        QTest::newRow("reset, 13 characters") << true << "1234567890abc" << tooLong;
        QTest::newRow("reset, letter outside the code page") << true << "Ωmega1" << letter;
        QTest::newRow("new user, 11 characters") << false << "kitapkalem9" << tooLong;
        QTest::newRow("new user, letter outside the code page") << false << "Ωmega1" << letter;
    }
    // Two answers are queued: the refused text first, then "Işık10", which the box accepts when it
    // is asked again.
    void passwordsAreSetWithinTheLoginBox()
    {
        QFETCH(bool, reset);
        QFETCH(QString, refused);
        QFETCH(QString, message);
        AccessFixture f;
        logInAdmin(f);
        addUser(f, 2, "Ayşe", "ayse");
        UserListWindow list(f.control(), [](const UserRow &) {});
        f.dialogs().answerInput(refused);
        f.dialogs().answerInput("Işık10"); // asked again, mended
        QString login = "ayse";
        if (reset) {
            QVERIFY(selectRow(list, "ayse", 1));
            button(&list, "BtPass")->click();
        } else {
            login = "deniz";
            saveUserEditor("Deniz", login);
            button(&list, "btAdic")->click();
        }
        const auto shown = f.dialogs().shown();
        // Three dialogs in order: the password box, the warning, and the box again.
        QCOMPARE(shown.size(), 3);
        // startsWith is used because the warning may carry more text after the reason.
        QVERIFY2(shown[1].text.startsWith(message), qPrintable(shown[1].text));
        QCOMPARE(shown[1].icon, Dialogs::Icon::Warning);
        // The repeated box opens with the refused text already in it.
        QCOMPARE(shown[2].value, refused); // what was typed, to mend
        QVERIFY(f.control().checkLogin(login, "Işık10"));
        // Neither the text with the unsupported letter replaced by "?" nor the first ten
        // characters of the refused text was stored. Only the mended password logs in.
        QVERIFY(!f.control().checkLogin(login, "?mega1"));
        QVERIFY(!f.control().checkLogin(login, refused.left(10)));
    }

    void idsOfDeletedUsersAndProfilesAreNeverGivenAgain()
    {
        AccessFixture f;
        logInAdmin(f);
        UserListWindow users(f.control(), [](const UserRow &) {});
        ProfileListWindow profiles(f.control(), [](const UserRow &) {});
        // Adds a user through the editor with password "x1" and returns the id of the row selected
        // afterwards. The list selects each newly added user.
        const auto addUserThroughTheEditor = [&](const QString &login) {
            f.dialogs().answerInput("x1");
            saveUserEditor(login, login);
            button(&users, "btAdic")->click();
            return users.selectedUser()->id;
        };
        const int ali = addUserThroughTheEditor("ali");
        // The administrator holds id 1, so the first added user gets 2.
        QCOMPARE(ali, 2);
        QVERIFY(selectRow(users, "ali", 1));
        // Answers Yes to the delete confirmation.
        f.dialogs().answer(QMessageBox::Yes);
        button(&users, "BtExclui")->click();
        QVERIFY(storedRow(f, 2).isEmpty());
        // The next user gets 3, not the freed 2.
        QCOMPARE(addUserThroughTheEditor("veli"), 3);

        whenModal("TIncPerfilForm", [](QWidget *editor) {
            child<QLineEdit>(editor, "EditDescricao")->setText("Öğrenciler");
            button(editor, "btGravar")->click();
        });
        button(&profiles, "btAdic")->click();
        // The profile takes 4 from the sequence it shares with users.
        QCOMPARE(profiles.selectedProfile()->id, 4);
        button(&profiles, "BtExclui")->click(); // nobody has it: no question
        QVERIFY(storedRow(f, 4).isEmpty());
        f.reopen(); // kept in the file, not in memory
        // After reopening, the next id is 5. The counter still remembers 4, even though no row
        // with id 4 is left.
        QCOMPARE(addUserThroughTheEditor("can"), 5);
    }

    void profileNamesMustBeFilledAndUnique_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Profil adı boş olamaz !";
        QTest::newRow("blanks") << "   "
                                << "Profil adı boş olamaz !";
        QTest::newRow("repeated, small letters") << "öğretmenler"
                                                 << "\"öğretmenler\" adında başka bir profil var !";
        // The trimmed name is quoted with the capitals as typed. The refusal ignores case.
        QTest::newRow("repeated, capitals and blanks")
            << " ÖĞRETMENLER "
            << "\"ÖĞRETMENLER\" adında başka bir profil var !";
    }
    void profileNamesMustBeFilledAndUnique()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        AccessFixture f;
        logInAdmin(f);
        // Two profiles exist before the editor opens, with ids 2 and 3.
        f.store().insertProfile(2, "Öğretmenler");
        f.store().insertProfile(3, "Öğrenciler");
        ProfileListWindow profiles(f.control(), [](const UserRow &) {});
        bool stillOpen = false;
        whenModal("TIncPerfilForm", [&](QWidget *editor) {
            child<QLineEdit>(editor, "EditDescricao")->setText(name);
            button(editor, "btGravar")->click();
            stillOpen = editor->isVisible();
            QVERIFY(button(editor, "btGravar")->isEnabled());
            editor->close();
        });
        button(&profiles, "btAdic")->click();
        QVERIFY(stillOpen);
        QCOMPARE(f.dialogs().texts(), QStringList { message });
        // The refused add leaves the two profiles as they were.
        QCOMPARE(f.store().profiles().size(), 2);

        // Renaming to another profile's name is refused as well; to its own, in capitals, not.
        f.dialogs().clear();
        QVERIFY(selectRow(profiles, "Öğrenciler", 0));
        whenModal("TIncPerfilForm", [&](QWidget *editor) {
            // For the empty case the rename tries an empty name. The other cases try the other
            // profile's name, which must be refused.
            child<QLineEdit>(editor, "EditDescricao")->setText(name.isEmpty() ? "" : "Öğretmenler");
            button(editor, "btGravar")->click();
            stillOpen = editor->isVisible();
            editor->close();
        });
        button(&profiles, "BtAlt")->click();
        QVERIFY(stillOpen);
        // Profile 3 keeps its name after the refused rename.
        QCOMPARE(f.store().row(3).name, "Öğrenciler");
        QVERIFY(selectRow(profiles, "Öğrenciler", 0));
        whenModal("TIncPerfilForm", [&](QWidget *editor) {
            // Its own name in capitals, with a trailing blank, is not a clash.
            child<QLineEdit>(editor, "EditDescricao")->setText("ÖĞRENCİLER ");
            button(editor, "btGravar")->click();
            stillOpen = editor->isVisible();
            if (stillOpen)
                editor->close();
        });
        button(&profiles, "BtAlt")->click();
        QVERIFY(!stillOpen);
        // The name is stored trimmed, with the capitals as typed.
        QCOMPARE(f.store().row(3).name, "ÖĞRENCİLER");
    }

    void changeWritesTheBoxes()
    {
        AccessFixture f;
        logInAdmin(f);
        f.store().insertProfile(2, "Öğretmenler");
        addUser(f, 3, "Ayşe", "ayse");
        UserListWindow list(f.control(), [](const UserRow &) {});
        QVERIFY(selectRow(list, "ayse", 1));

        // No profile, privileged ticked: Perfil 0 (not null), Privilegiado -1.
        QStringList offered;
        whenModal("TIncUserForm", [&](QWidget *editor) {
            QCOMPARE(
                child<QLabel>(editor, "LbDescricao")->text(), "Kullanıcı Özelliklerini Değiştir");
            QCOMPARE(child<QLineEdit>(editor, "EditNome")->text(), "Ayşe");
            QCOMPARE(child<QLineEdit>(editor, "EditEmail")->text(), "ayse@okul");
            auto combo = child<QComboBox>(editor, "ComboPerfil");
            QVERIFY(combo->isVisibleTo(editor)
                && child<QLineEdit>(editor, "EditEmail")->isVisibleTo(editor));
            // A user without a profile opens with nothing chosen in the combo.
            QCOMPARE(combo->currentIndex(), -1);
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            child<QLineEdit>(editor, "EditNome")->setText("Ayşe Kaya");
            child<QCheckBox>(editor, "ckPrivilegiado")->setChecked(true);
            button(editor, "btGravar")->click();
        });
        button(&list, "BtAlt")->click();
        // The combo offers only profiles, not the users stored in the same table.
        QCOMPARE(offered, QStringList { "Öğretmenler" });
        QVariantMap row = storedRow(f, 3);
        QCOMPARE(row["Nome"].toString(), "Ayşe Kaya");
        QVERIFY(!row["Perfil"].isNull());
        QCOMPARE(row["Perfil"].toInt(), 0);
        // A ticked privileged box is stored as -1. Added users store 0.
        QCOMPARE(row["Privilegiado"].toInt(), -1);
        // A change leaves the stored password untouched.
        QCOMPARE(row["Senha"].toString(), f.control().encryptPassword("eski"));

        // The profile chosen, through the grid's pop-up entry.
        whenModal("TIncUserForm", [&](QWidget *editor) {
            QVERIFY(child<QCheckBox>(editor, "ckPrivilegiado")->isChecked());
            child<QComboBox>(editor, "ComboPerfil")->setCurrentIndex(0);
            button(editor, "btGravar")->click();
        });
        // The grid's pop-up action opens the same change editor as BtAlt.
        list.findChild<QAction *>("Alterar1")->trigger();
        // Combo index 0 is Öğretmenler, so the id stored is that profile's id, 2.
        QCOMPARE(storedRow(f, 3)["Perfil"].toInt(), 2);

        // Cleared again with the small button; the own login may stay as it is.
        whenModal("TIncUserForm", [&](QWidget *editor) {
            QCOMPARE(child<QComboBox>(editor, "ComboPerfil")->currentText(), "Öğretmenler");
            // btlimpa clears the choice, and saving then writes 0.
            button(editor, "btlimpa")->click();
            button(editor, "btGravar")->click();
        });
        button(&list, "BtAlt")->click();
        QCOMPARE(storedRow(f, 3)["Perfil"].toInt(), 0);
        // Keeping the user's own login raises no refusal.
        QVERIFY(f.dialogs().texts().isEmpty());

        // Another user's login is refused on a change too.
        bool stillOpen = false;
        // A null name keeps the editor's name. "Admin" belongs to id 1, so the change is refused.
        saveUserEditor(QString(), "Admin", &stillOpen);
        button(&list, "BtAlt")->click();
        QVERIFY(stillOpen);
        QCOMPARE(storedRow(f, 3)["Login"].toString(), "ayse");
    }

    void deleteRemovesTheUserAndItsRights()
    {
        AccessFixture f;
        logInAdmin(f);
        addUser(f, 2, "Ayşe", "ayse");
        f.store().grantOnce(2, "KitapListesi1");
        f.store().grantOnce(2, "KayitEkle");
        UserListWindow list(f.control(), [](const UserRow &) {});

        QVERIFY(selectRow(list, "ayse", 1));
        // No keeps the user. The question names the user by the Nome column.
        f.dialogs().answer(QMessageBox::No);
        button(&list, "BtExclui")->click();
        QCOMPARE(f.dialogs().lastText(), "\"Ayşe\" adlı kullanıcı silinsin mi  ?");
        QCOMPARE(storedRow(f, 2)["Login"].toString(), "ayse");

        f.dialogs().answer(QMessageBox::Yes);
        // The pop-up action Excluir1 deletes just as the button does.
        list.findChild<QAction *>("Excluir1")->trigger();
        QVERIFY(storedRow(f, 2).isEmpty());
        QCOMPARE(rightsCount(f, 2), 0);
        // Only the deleted user's rights go. The administrator keeps the four rights it was
        // prepared with.
        QCOMPARE(rightsCount(f, 1), 4);

        // The logged-in user: refused without a question.
        f.dialogs().clear();
        QVERIFY(selectRow(list, "Admin", 1));
        button(&list, "BtExclui")->click();
        // The logged-in user cannot be deleted. A single message is shown and no confirmation is
        // asked.
        QCOMPARE(f.dialogs().texts(), QStringList { "Oturum açmış olan kullanıcı silinemez !" });
        QCOMPARE(storedRow(f, 1)["Login"].toString(), "Admin");
    }

    void supervisorSetsAPassword()
    {
        AccessFixture f;
        logInAdmin(f);
        addUser(f, 2, "Ayşe", "ayse");
        UserListWindow list(f.control(), [](const UserRow &) {});
        QVERIFY(selectRow(list, "ayse", 1));

        f.dialogs().answerInput(QString()); // cancelled: nothing changes
        button(&list, "BtPass")->click();
        QCOMPARE(
            f.dialogs().shown().last().caption, "\"ayse\" adlı kullanıcı için yeni şifre belirle");
        // For a reset the box opens empty. An added user's box opens with the proposal instead.
        QCOMPARE(f.dialogs().shown().last().value, "");
        QVERIFY(f.control().checkLogin("ayse", "eski"));
        // A cancelled reset leaves both users' passwords as they were.
        QVERIFY(f.control().checkLogin("Admin", "Vorek"));

        // Any text is taken, without rules; the user logs in with it at once.
        f.dialogs().answerInput("1");
        QVERIFY(selectRow(list, "ayse", 1));
        button(&list, "BtPass")->click();
        QVERIFY(f.control().checkLogin("ayse", "1"));
        QVERIFY(f.control().checkLogin("Admin", "Vorek"));

        // The logged-in user's own password counts at once as the current one.
        QVERIFY(selectRow(list, "Admin", 1));
        f.dialogs().answerInput("yeni");
        button(&list, "BtPass")->click();
        // Resetting the logged-in user's password also updates the current user's password in
        // memory.
        QCOMPARE(f.control().currentUser().password, "yeni");
        // The lowercase login is accepted, so login matching ignores case.
        QVERIFY(f.control().checkLogin("admin", "yeni"));
    }

    void rightsButtonOpensTheSelectedUser()
    {
        AccessFixture f;
        logInAdmin(f);
        addUser(f, 2, "Ayşe", "ayse");
        int opened = 0;
        // The callback gets the selected row, and its id shows which user was passed on.
        UserListWindow list(f.control(), [&](const UserRow &u) { opened = u.id; });
        QVERIFY(selectRow(list, "ayse", 1));
        button(&list, "BtAcess")->click();
        QCOMPARE(opened, 2);
    }

    void profilesShareTheIdsAndDelete()
    {
        AccessFixture f;
        logInAdmin(f);
        ProfileListWindow profiles(f.control(), [](const UserRow &) {});
        QCOMPARE(profiles.objectName(), "TCadPerfilForm");
        QCOMPARE(child<QLabel>(&profiles, "lbDescricao")->text(), "Kullanıcı profili");
        QCOMPARE(
            child<QTableWidget>(&profiles, "DBGrid1")->horizontalHeaderItem(0)->text(), "Profil");

        const auto addProfile = [&](const QString &name) {
            whenModal("TIncPerfilForm", [=](QWidget *editor) {
                QCOMPARE(child<QLabel>(editor, "LbDescricao")->text(), "Profil Ekle");
                QCOMPARE(child<QLabel>(editor, "lbNome")->text(), "Profil : ");
                child<QLineEdit>(editor, "EditDescricao")->setText(name);
                button(editor, "btGravar")->click();
            });
            button(&profiles, "btAdic")->click();
        };
        addProfile("Öğrenciler"); // id 2, after the administrator
        UserListWindow users(f.control(), [](const UserRow &) {});
        f.dialogs().answerInput("x");
        saveUserEditor("Ali", "ali");
        button(&users, "btAdic")->click(); // id 3
        addProfile("Öğretmenler"); // id 4
        // Tipo "P" marks profile rows in the table that users share.
        QCOMPARE(storedRow(f, 2)["Tipo"].toString(), "P");
        QCOMPARE(storedRow(f, 3)["Login"].toString(), "ali");
        QCOMPARE(storedRow(f, 4)["Nome"].toString(), "Öğretmenler");
        // The latest added profile is the one selected.
        QCOMPARE(profiles.selectedProfile()->id, 4);

        // Renaming keeps the id (and so its rights and users).
        f.store().grantOnce(2, "KitapListesi1");
        QVERIFY(selectRow(profiles, "Öğrenciler", 0));
        whenModal("TIncPerfilForm", [](QWidget *editor) {
            QCOMPARE(child<QLabel>(editor, "LbDescricao")->text(), "Profili Değiştir");
            QCOMPARE(child<QLineEdit>(editor, "EditDescricao")->text(), "Öğrenciler");
            child<QLineEdit>(editor, "EditDescricao")->setText("Talebeler");
            button(editor, "btGravar")->click();
        });
        button(&profiles, "BtAlt")->click();
        QCOMPARE(storedRow(f, 2)["Nome"].toString(), "Talebeler");
        // A rename keeps the id, so rights granted under it survive.
        QCOMPARE(rightsCount(f, 2), 1);

        // A profile nobody has goes at once, with its rights.
        f.store().grantOnce(4, "Arsiv1");
        QVERIFY(selectRow(profiles, "Öğretmenler", 0));
        f.dialogs().clear();
        button(&profiles, "BtExclui")->click();
        // No question is asked, because no user has this profile.
        QVERIFY(f.dialogs().texts().isEmpty());
        QVERIFY(storedRow(f, 4).isEmpty());
        // The deleted profile's rights go with it.
        QCOMPARE(rightsCount(f, 4), 0);

        // A profile users have: asked first; No keeps all, Yes leaves its users without one.
        f.exec("UPDATE UCCadUser SET Perfil = 2 WHERE IdUser = 3");
        QVERIFY(selectRow(profiles, "Talebeler", 0));
        f.dialogs().answer(QMessageBox::No);
        button(&profiles, "BtExclui")->click();
        // This time a confirmation is asked, and No keeps the profile.
        QCOMPARE(f.dialogs().lastText(),
            "Oluşturulan profil \"Talebeler\". Silmeyi onaylıyor musunuz ?");
        QCOMPARE(storedRow(f, 2)["Nome"].toString(), "Talebeler");
        f.dialogs().answer(QMessageBox::Yes);
        button(&profiles, "BtExclui")->click();
        QVERIFY(storedRow(f, 2).isEmpty());
        QCOMPARE(rightsCount(f, 2), 0);
        // Yes deletes the profile and its rights and sets Perfil to NULL for its users. A change
        // with no profile chosen writes 0 instead.
        QVERIFY(storedRow(f, 3)["Perfil"].isNull());
        // Both profiles are now gone, so the grid is empty.
        QCOMPARE(child<QTableWidget>(&profiles, "DBGrid1")->rowCount(), 0);
    }
};

// QTEST_MAIN builds a main that runs each private slot as a test. A *_data slot supplies rows to
// the test of the same name. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestUserAdmin)
#include "test_useradmin.moc"
