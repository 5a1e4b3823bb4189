// The access windows over the real main window: the menu entries open them, and the
// permission editor lists the window's own menu and command list.
#include "appfixture.h"
#include "modalwindow.h"
#include "permissioneditor.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

using namespace belvira;
using namespace belvira::test;

namespace {
QStringList texts(const QTreeWidget *tree, const QTreeWidgetItem *parent = nullptr)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
    return out;
}
} // namespace

class TestAccessWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("users") << "Cadastrodeusuarios1" << "TFormCadUser";
        QTest::newRow("profiles") << "Userprofiler1" << "TCadPerfilForm";
        QTest::newRow("password") << "rocarsenha1" << "TTrocaSenhaForm";
    }

    void entriesOpenTheirWindows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        AppFixture f;
        bool opened = false;
        QSize size;
        whenModal(window, [&](QWidget *w) {
            opened = true;
            size = w->frameGeometry().size();
            w->close();
        });
        f.find<QAction>(entry)->trigger();
        QVERIFY(opened);
        QVERIFY(size.width() <= 1024 && size.height() <= 768);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void permissionEditorListsTheMainMenuAndCommands()
    {
        AppFixture f;
        QStringList top, security, categories, books;
        int commands = 0, granted = 0;
        whenModal("TFormCadUser", [&](QWidget *list) {
            whenModal("TPermisForm", [&](QWidget *w) {
                auto editor = static_cast<PermissionEditor *>(w);
                top = texts(editor->menuTree());
                security = texts(editor->menuTree(), editor->menuTree()->topLevelItem(3));
                categories = texts(editor->actionTree());
                books = texts(editor->actionTree(), editor->actionTree()->topLevelItem(1));
                for (int i = 0; i < editor->actionTree()->topLevelItemCount(); ++i)
                    commands += editor->actionTree()->topLevelItem(i)->childCount();
                QTreeWidgetItem *users = editor->menuTree()->topLevelItem(3)->child(0);
                granted = users->data(0, PermissionEditor::StateRole).toInt();
                w->close();
            });
            child<QPushButton>(list, "BtAcess")->click();
            list->close();
        });
        f.find<QAction>("Cadastrodeusuarios1")->trigger();
        QCOMPARE(top, (QStringList { "Dosya", "Menü", "Hakkında", "KULLANICI YETKİLERİ" }));
        QCOMPARE(security,
            (QStringList { "Kullanıcı Ayarları ...", "Kullanıcı Profilleri ...", "Kütük ...",
                "Şifre Değiştir ...", "Kullanıcı Değiştir ..." }));
        QCOMPARE(categories,
            (QStringList { "Arşiv Kayıtları", "Demirbaş Kitaplar", "Genel Ayarlar", "Üye Kayıtları",
                "Üyelerdeki (Ödünç) Kitaplar" }));
        // By command name: ArsiveGonder, GorunumAyarlari, KaydiDuzenle, KayitEkle, KayitSil.
        QCOMPARE(books,
            (QStringList { "Arşive Gönder", "Görünüm Ayarları", "Kayıt Değiştir", "Yeni Kayıt Ekle",
                "Kayıt Sil" }));
        QCOMPARE(commands, 16);
        QCOMPARE(granted, 1); // the first administrator's own right
    }
};

BELVIRA_APP_TEST_MAIN(TestAccessWindows)
#include "test_accesswindows.moc"
