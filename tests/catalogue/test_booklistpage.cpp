/*
 * Tests the book list page: a grid over query1 with a search box, a criterion combo box, list and
 * print buttons, a context menu and commands owned by the main window. PageFixture builds a
 * temporary library of eight books chosen to exercise Turkish case pairs (ş/Ş, i/İ, ı/I, ç/Ç) and
 * quote characters. It opens the shared data, gives the page a BookEditor on the same query1 and
 * wires three commands as the main window does. Tests drive the grid with the mouse and keys, then
 * compare the numbers shown, query1's state, stored rows and dialog texts.
 */
#include "bookeditor.h"
#include "booklistpage.h"
#include "connection.h"
#include "datasetmodel.h"
#include "dbedit.h"
#include "errorguard.h"
#include "keyinput.h"
#include "librarydata.h"
#include "scripteddialogs.h"
#include "srdbgrid.h"
#include "testdata.h"
#include "titlesort.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;
using test::pressKey;
using test::typeKeys;

namespace {

// Titles and authors differ only in case or in dotted and dotless letters, so search and sort must
// apply Turkish rules to tell them apart. 0781 holds both quote characters for the search test.
const QList<QStringList> Books = {
    // DemirbasNo, KitapAdi, Yazari
    { "0012", "Şeker Portakalı", "Vasconcelos" },
    { "0120", "şarkı", "Çağan Irmak" },
    { "1234", "Sabah", "çiçek Ali" },
    { "0777", "İnce Memed", "Yaşar Kemal" },
    { "0778", "ince", "İlhan" },
    { "0779", "Işık", "ılgaz" },
    { "0780", "ılık", "Ilgaz" },
    { "0781", "Ali'nin \"Kitabı\"", "Zeki" },
};

// Object names of the fixture's actions; the page reaches them through the lookup set with
// setCommands.
const QStringList CommandNames
    = { "KayitEkle", "KaydiDuzenle", "KayitSil", "ArsiveGonder", "GorunumAyarlari" };

/** The page inside a window, on its own library, with the commands the main window owns. */
struct PageFixture
{
    // Members are destroyed in reverse order, so the page goes before the data it reads and the
    // temporary directory goes last.
    QTemporaryDir dir;
    std::unique_ptr<LibraryData> data;
    std::unique_ptr<BookListPage> page;
    BookEditor *editor = nullptr;
    QHash<QString, QAction *> commands;

    explicit PageFixture(const QList<QStringList> &books = Books)
    {
        // Books are inserted through the connection before openShared, so the first read already
        // finds them.
        data = std::make_unique<LibraryData>(dir.path());
        for (const QStringList &b : books) {
            test::insertBook(data->connection(), "Liste",
                { { "DemirbasNo", b[0] }, { "KitapAdi", b[1] }, { "Yazari", b[2] } });
        }
        data->openShared();
        page = std::make_unique<BookListPage>(*data);
        // The editor is parented to the page and deleted with it; the raw pointer does not own it.
        editor = new BookEditor(data->query1(), page.get());
        page->setEditor(editor);
        for (const QString &name : CommandNames) {
            auto command = new QAction(name, page.get());
            command->setObjectName(name);
            commands.insert(name, command);
        }
        // As the main window wires them.
        QObject::connect(commands["KayitEkle"], &QAction::triggered, page.get(),
            guarded([p = page.get()](auto &&...) { p->KayitEkleExecute(); }));
        QObject::connect(commands["KaydiDuzenle"], &QAction::triggered, page.get(),
            guarded([p = page.get()](auto &&...) { p->KaydiDuzenleExecute(); }));
        QObject::connect(commands["KayitSil"], &QAction::triggered, page.get(),
            guarded([p = page.get()](auto &&...) { p->KayitSilExecute(); }));
        // The lookup captures this, and QHash::value returns null for a name not in the hash.
        page->setCommands([this](const QString &name) { return commands.value(name); });
        page->resize(1000, 400);
        page->show();
        // activate reads the list, as printButtonsFollowTheRows relies on.
        page->activate();
    }

    template<typename T>
    T *find(const char *name) const
    {
        return page->findChild<T *>(name);
    }
    SrDBGrid *grid() const { return page->grid(); }
    QLineEdit *search() const { return find<QLineEdit>("Edit1"); }
    Dataset &query1() { return data->query1(); }
    int stored() { return data->connection().scalar("SELECT COUNT(*) FROM Liste").toInt(); }

    QPoint cellCentre(int row, int column) const
    {
        // visualRect is in viewport coordinates, which is what mouse events on the viewport
        // expect.
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    void clickRow(int row)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(row, 1));
    }
    void clickTitle(int column)
    {
        QHeaderView *header = grid()->horizontalHeader();
        // The section's viewport position plus half its width gives the centre of that header
        // cell.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    /** The inventory numbers the grid shows, top to bottom. */
    QStringList shownNumbers() const
    {
        // Reads column 0 through the model, so the result follows the grid's row order.
        QStringList numbers;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            numbers.append(grid()->model()->index(row, 0).data().toString());
        return numbers;
    }
};

// Takes the list by value and returns a sorted copy, for comparing rows regardless of their order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestBookListPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsAndGrid()
    {
        PageFixture f;
        QCOMPARE(f.page->objectName(), QString("Panel5"));
        QCOMPARE(f.find<QPushButton>("BtnYeni")->text(), QString("Yeni Kayıt Ekle"));
        QCOMPARE(f.find<QPushButton>("BtnYeni")->toolTip(), QString("Yeni Kayıt"));
        QCOMPARE(f.find<QPushButton>("BtnYeni")->statusTip(), QString("Yeni kitap kaydı"));
        QCOMPARE(f.find<QPushButton>("BtnAra")->text(), QString("Listele"));
        QCOMPARE(f.find<QPushButton>("BtnAra")->toolTip(), QString("Listeyi Yenile"));
        QCOMPARE(f.find<QPushButton>("BtnKitapP")->text(), QString("Yazdır"));
        QCOMPARE(f.find<QPushButton>("BtnKitapDetayP")->text(), QString("Detaylı Yazdır"));
        QCOMPARE(f.find<QPushButton>("BtnKitapDetayP")->toolTip(), QString("Listeyi Yazdır"));
        QCOMPARE(
            f.find<QPushButton>("BtnKitapDetayP")->statusTip(), QString("Kitap Listesini Yazdır"));
        QStringList labels;
        for (QLabel *label : f.page->findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains("Ara"));
        QVERIFY(labels.contains("Arama Kriteri"));
        QComboBox *criterion = f.find<QComboBox>("ComboBox1");
        QCOMPARE(criterion->count(), 4);
        QCOMPARE(criterion->itemText(0), QString("Demirbaş No'ya Göre"));
        QCOMPARE(criterion->itemText(1), QString("Kitap Adına Göre"));
        QCOMPARE(criterion->itemText(2), QString("Yazar Adına Göre"));
        QCOMPARE(criterion->itemText(3), QString("ISBN'ye Göre"));
        QCOMPARE(criterion->currentIndex(), 0);

        SrDBGrid *grid = f.find<SrDBGrid>("DBGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->dataset(), &f.query1());
        const QStringList titles = { "D.baş No", "Kitabın Adı", "Yazarı", "Çeviren", "Türü",
            "Cilt S.", "Adet", "B. Yılı", "Fiyatı", "Ebatları", "Sayfası", "ISBN" };
        const QStringList fields = { "DemirbasNo", "KitapAdi", "Yazari", "Ceviren", "BasimYeri",
            "CiltSayisi", "Adet", "BasimYili", "Fiyat", "Ebat", "Sayfa", "ISBN" };
        // Twelve grid columns map to fields in the order of titles and fields, including BasimYeri
        // under "Türü".
        QCOMPARE(grid->model()->columnCount(), BookListPage::ColumnCount);
        for (int i = 0; i < BookListPage::ColumnCount; ++i) {
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
            QCOMPARE(grid->datasetModel()->gridColumn(i).field, fields[i]);
        }
        // Columns 0 and 10 have fixed widths. The others come from widthForChars on their field's
        // display width, so the 50-character title column is wider than the 4-character year
        // column.
        QCOMPARE(grid->columnWidth(0), 50);
        QCOMPARE(grid->columnWidth(10), 40);
        // The others follow their field's display width: 50 characters are wider than 4.
        QCOMPARE(grid->columnWidth(1), grid->widthForChars(50, titles[1]));
        QCOMPARE(grid->columnWidth(7), grid->widthForChars(4, titles[7]));
        QVERIFY(grid->columnWidth(1) > grid->columnWidth(7));
        QCOMPARE(grid->color(), QColor(214, 223, 247));
        QCOMPARE(grid->colorAlternative(), QColor(227, 234, 249));
        QCOMPARE(grid->colorSelect(), QColor(Qt::black));
        QCOMPARE(grid->colorSelectText(), QColor(Qt::yellow));
        QCOMPARE(grid->moveByRows(), 1);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // Row 0 is current and drawn black; the rows below alternate between the two row colours.
        QCOMPARE(grid->cellStyle(0, 1).background, QColor(Qt::black)); // the current row
        QCOMPARE(grid->cellStyle(1, 1).background, QColor(227, 234, 249));
        QCOMPARE(grid->cellStyle(2, 1).background, QColor(214, 223, 247));
        // The list opens in inventory-number order.
        QCOMPARE(f.shownNumbers(), sorted(f.shownNumbers()));
    }

    // Each row holds the criterion index, the keys typed, the box text after capitalisation and
    // the numbers found. A number search is a prefix match, so "12" finds 1234 but not 0012 or
    // 0120. Text searches ignore case by Turkish rules: "ı" is shown as "I" and finds Işık and
    // ılık, while "il" becomes "İl" and finds İlhan but not Ilgaz.
    void searchThroughTheBox_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("number prefix") << 0 << "078"
                                       << "078" << QStringList { "0780", "0781" };
        QTest::newRow("number, no leading match") << 0 << "12"
                                                  << "12" << QStringList { "1234" };
        QTest::newRow("title, ş finds Ş") << 1 << "şe"
                                          << "Şe" << QStringList { "0012" };
        QTest::newRow("title, Ş finds ş") << 1 << "şa"
                                          << "Şa" << QStringList { "0120" };
        QTest::newRow("title, s is not ş") << 1 << "sa"
                                           << "Sa" << QStringList { "1234" };
        QTest::newRow("title, İ finds i and İ") << 1 << "inc"
                                                << "İnc" << QStringList { "0777", "0778" };
        QTest::newRow("title, I finds ı and I") << 1 << "ı"
                                                << "I" << QStringList { "0779", "0780" };
        QTest::newRow("title, ışı") << 1 << "ışı"
                                    << "Işı" << QStringList { "0779" };
        QTest::newRow("title, quote characters") << 1 << "ali'nin \"k"
                                                 << "Ali'nin \"k" << QStringList { "0781" };
        QTest::newRow("author, Ç finds ç and Ç") << 2 << "ç"
                                                 << "Ç" << QStringList { "0120", "1234" };
        QTest::newRow("author, I finds ı and I") << 2 << "ıl"
                                                 << "Il" << QStringList { "0779", "0780" };
        QTest::newRow("author, İ is not I") << 2 << "il"
                                            << "İl" << QStringList { "0778" };
        QTest::newRow("no hits") << 1 << "zzz"
                                 << "Zzz" << QStringList {};
    }
    void searchThroughTheBox()
    {
        QFETCH(int, criterion);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QStringList, numbers);
        PageFixture f;
        test::ScriptedDialogs dialogs;
        // The count is read before typing, so any error raised by the search shows up as a
        // difference.
        const int errors = unhandledErrorCount();
        f.find<QComboBox>("ComboBox1")->setCurrentIndex(criterion);

        typeKeys(f.search(), keys);

        QCOMPARE(f.search()->text(), shown);
        QCOMPARE(sorted(f.shownNumbers()), numbers);
        QCOMPARE(f.query1().recordCount(), numbers.size());
        QCOMPARE(unhandledErrorCount(), errors);
        QCOMPARE(dialogs.beeps(), 0);
        // The print buttons are enabled only while the search has rows to print.
        const bool hasRows = !numbers.isEmpty();
        QCOMPARE(f.find<QPushButton>("BtnKitapP")->isEnabled(), hasRows);
        QCOMPARE(f.find<QPushButton>("BtnKitapDetayP")->isEnabled(), hasRows);
    }

    // Listele is enabled only while a search has narrowed the list, and its state is refreshed by
    // updateIdleState. Clicking it empties the box and restores all eight books in number order.
    void listeleRestoresTheWholeList()
    {
        PageFixture f;
        QPushButton *listele = f.find<QPushButton>("BtnAra");
        f.page->updateIdleState();
        QVERIFY(!listele->isEnabled());
        f.find<QComboBox>("ComboBox1")->setCurrentIndex(2);
        typeKeys(f.search(), "zzz");
        QCOMPARE(f.query1().recordCount(), 0);
        QVERIFY(!f.find<QPushButton>("BtnKitapP")->isEnabled());
        f.page->updateIdleState();
        QVERIFY(listele->isEnabled());

        QTest::mouseClick(listele, Qt::LeftButton);

        QCOMPARE(f.search()->text(), QString());
        QCOMPARE(f.shownNumbers(),
            QStringList({ "0012", "0120", "0777", "0778", "0779", "0780", "0781", "1234" }));
        QVERIFY(f.find<QPushButton>("BtnKitapP")->isEnabled());
        QVERIFY(f.find<QPushButton>("BtnKitapDetayP")->isEnabled());
        f.page->updateIdleState();
        QVERIFY(!listele->isEnabled());
    }

    // Starts with an empty library, so both print buttons begin disabled; a book inserted directly
    // shows up only once activate reads the list again.
    void printButtonsFollowTheRows()
    {
        PageFixture f(QList<QStringList> {});
        QVERIFY(!f.find<QPushButton>("BtnKitapP")->isEnabled());
        QVERIFY(!f.find<QPushButton>("BtnKitapDetayP")->isEnabled());
        test::insertBook(f.data->connection(), "Liste", test::fullBook(1));
        // Showing the page reads the list again.
        f.page->activate();
        QCOMPARE(f.query1().recordCount(), 1);
        QVERIFY(f.find<QPushButton>("BtnKitapP")->isEnabled());
        QVERIFY(f.find<QPushButton>("BtnKitapDetayP")->isEnabled());
    }

    void activateKeepsTheSearchText()
    {
        PageFixture f;
        f.find<QComboBox>("ComboBox1")->setCurrentIndex(1);
        typeKeys(f.search(), "ı");
        test::insertBook(
            f.data->connection(), "Liste", { { "DemirbasNo", "0900" }, { "KitapAdi", "Ilgın" } });
        f.page->activate();
        QCOMPARE(sorted(f.shownNumbers()), QStringList({ "0779", "0780", "0900" }));
    }

    // The status text holds the record count and the 1-based position. clickRow(2) gives 3, Down
    // gives 4, End gives 8. A search that finds no book emits nothing, so the text still shows the
    // last list.
    void statusTextFollowsTheRow()
    {
        PageFixture f;
        QSignalSpy spy(f.page.get(), &BookListPage::positionTextChanged);
        f.page->activate();
        QCOMPARE(spy.last().at(0).toString(), QString("  Kayıt Sayısı: 8  /  1"));
        f.clickRow(2);
        QCOMPARE(spy.last().at(0).toString(), QString("  Kayıt Sayısı: 8  /  3"));
        pressKey(f.grid(), Qt::Key_Down);
        QCOMPARE(spy.last().at(0).toString(), QString("  Kayıt Sayısı: 8  /  4"));
        pressKey(f.grid(), Qt::Key_End);
        QCOMPARE(spy.last().at(0).toString(), QString("  Kayıt Sayısı: 8  /  8"));

        f.find<QComboBox>("ComboBox1")->setCurrentIndex(1);
        typeKeys(f.search(), "ş");
        QCOMPARE(spy.last().at(0).toString(), QString("  Kayıt Sayısı: 2  /  1"));
        const int before = spy.count();
        typeKeys(f.search(), "x"); // "Şx": no book
        QCOMPARE(f.query1().recordCount(), 0);
        QCOMPARE(spy.count(), before);
    }

    // Each click on a title flips between ASC and DESC; the third click returns to ascending. The
    // sorted column's title is bold on grey, and the previously marked title goes back to the
    // palette's button colour.
    void titleClicksSortAndMark()
    {
        PageFixture f;
        DatasetModel *model = f.grid()->datasetModel();
        const QColor grey(128, 128, 128);
        const QColor buttonFace = f.grid()->palette().color(QPalette::Button);
        // Turkish order, letter case aside: A, ı/I before i/İ, s before ş.
        const QStringList byTitle
            = { "0781", "0780", "0779", "0778", "0777", "1234", "0120", "0012" };
        QStringList byTitleDescending = byTitle;
        std::reverse(byTitleDescending.begin(), byTitleDescending.end());

        f.clickTitle(1);
        QCOMPARE(f.query1().sort(), QString("KitapAdi ASC"));
        QCOMPARE(f.shownNumbers(), byTitle);
        f.clickTitle(1);
        QCOMPARE(f.query1().sort(), QString("KitapAdi DESC"));
        QCOMPARE(f.shownNumbers(), byTitleDescending);
        f.clickTitle(1);
        QCOMPARE(f.shownNumbers(), byTitle);
        QVERIFY(model->isTitleBold(1));
        QCOMPARE(model->titleBackground(1), grey);
        QCOMPARE(f.page->titleSort()->markedColumn(), 1);

        f.clickTitle(2);
        QCOMPARE(f.query1().sort(), QString("Yazari ASC"));
        // Çağan, çiçek, ılgaz and Ilgaz (equal: store order), İlhan, Vasconcelos, Yaşar, Zeki
        QCOMPARE(f.shownNumbers(),
            QStringList({ "0120", "1234", "0779", "0780", "0778", "0012", "0777", "0781" }));
        QVERIFY(model->isTitleBold(2));
        QCOMPARE(model->titleBackground(2), grey);
        QVERIFY(!model->isTitleBold(1));
        QCOMPARE(model->titleBackground(1), buttonFace);
        QCOMPARE(f.page->titleSort()->markedColumn(), 2);
    }

    void kayitSilAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the book") << false;
        QTest::newRow("Yes deletes it") << true;
    }
    // KayitSil asks about the clicked row, quoting its title. Yes removes the book from the store,
    // from query1 and from the grid; No leaves all eight.
    void kayitSilAsksFirst()
    {
        QFETCH(bool, yes);
        PageFixture f;
        test::ScriptedDialogs dialogs;
        dialogs.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        f.clickRow(1); // 0120 "şarkı"

        f.commands["KayitSil"]->trigger();

        QCOMPARE(
            dialogs.texts(), QStringList("'şarkı' adlı kitap kaydı silinecek. Onaylıyor musunuz?"));
        QCOMPARE(dialogs.shown().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(dialogs.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(f.stored(), yes ? 7 : 8);
        QCOMPARE(f.query1().recordCount(), yes ? 7 : 8);
        QCOMPARE(f.shownNumbers().contains("0120"), !yes);
        const int left = f.data->connection()
                             .scalar("SELECT COUNT(*) FROM Liste WHERE DemirbasNo = '0120'")
                             .toInt();
        QCOMPARE(left, yes ? 0 : 1);
    }

    void doubleClickNeedsTheRightToAdd_data()
    {
        QTest::addColumn<bool>("mayAdd");
        QTest::newRow("user may add books") << true;
        QTest::newRow("user may not") << false;
    }
    // A double click opens the editor only while KayitEkle is enabled, and BtnYeni follows that
    // command.
    void doubleClickNeedsTheRightToAdd()
    {
        QFETCH(bool, mayAdd);
        PageFixture f;
        f.commands["KayitEkle"]->setEnabled(mayAdd);
        QCOMPARE(f.find<QPushButton>("BtnYeni")->isEnabled(), mayAdd);
        f.clickRow(3);

        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, f.cellCentre(3, 1));

        QCOMPARE(f.editor->isVisible(), mayAdd);
        if (mayAdd) {
            // The editor opens modal on the double-clicked row (0778, "ince") to edit it; no row
            // is appended.
            QVERIFY(f.editor->isModal());
            QCOMPARE(f.editor->fieldEdit("KitapAdi")->text(), QString("ince")); // 0778
            QCOMPARE(f.query1().recordCount(), 8); // nothing was appended
        }
    }

    // BtnYeni appends a ninth row, so the status shows "9 / 9" and the number field is empty.
    void newRecordFromTheButton()
    {
        PageFixture f;
        QSignalSpy status(f.page.get(), &BookListPage::positionTextChanged);
        QTest::mouseClick(f.find<QPushButton>("BtnYeni"), Qt::LeftButton);

        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.query1().state(), Dataset::State::Insert);
        QCOMPARE(status.last().at(0).toString(), QString("  Kayıt Sayısı: 9  /  9"));
        QCOMPARE(f.editor->fieldEdit("DemirbasNo")->text(), QString());

        // Closed without a key typed: the empty row goes with the window, never written.
        f.editor->close();
        QCOMPARE(f.query1().recordCount(), 8);
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.stored(), 8);
        // After the empty row is dropped, the status text is what positionText gives for 8 rows at
        // the current position.
        QCOMPARE(status.last().at(0).toString(), BookListPage::positionText(8, f.query1().recNo()));
        f.grid()->setFocus();
        // Moving in the grid afterwards must not bring the dropped row back or write it.
        pressKey(f.grid(), Qt::Key_Up);
        QCOMPARE(f.query1().recordCount(), 8);
        QCOMPARE(f.stored(), 8);
    }

    // KaydiDuzenle opens the clicked row (0012) for editing; " 2" is typed at the end of its title
    // and written when the editor closes.
    void editIsWrittenWhenTheEditorClosesAndSurvivesASearch()
    {
        PageFixture f;
        f.clickRow(0);
        f.commands["KaydiDuzenle"]->trigger();
        QVERIFY(f.editor->isVisible());
        DBEdit *title = f.editor->fieldEdit("KitapAdi");
        title->setCursorPosition(title->text().size());
        typeKeys(title, " 2");
        f.editor->close();
        QCOMPARE(f.query1().state(), Dataset::State::Browse);
        QCOMPARE(f.data->connection()
                     .scalar("SELECT KitapAdi FROM Liste WHERE DemirbasNo = '0012'")
                     .toString(),
            QString("Şeker Portakalı 2"));

        // A search re-reads query1; the stored title must still hold the edit.
        typeKeys(f.search(), "0");

        QCOMPARE(f.data->connection()
                     .scalar("SELECT KitapAdi FROM Liste WHERE DemirbasNo = '0012'")
                     .toString(),
            QString("Şeker Portakalı 2"));
    }

    void contextMenuEntries()
    {
        PageFixture f;
        QMenu *menu = f.find<QMenu>("PopupMenu1");
        QVERIFY(menu);
        QStringList texts;
        // Separators are recorded as "-", so entry indices below count them: 3 to 5 are the record
        // entries, 7 Arşive Gönder and 9 Görünüm Ayarları.
        for (QAction *a : menu->actions())
            texts.append(a->isSeparator() ? "-" : a->text());
        QCOMPARE(texts,
            QStringList({ "İlk Kayıt", "Son Kayıt", "-", "Yeni Kayıt Ekle", "Kayıt Değiştir",
                "Kayıt Sil", "-", "Arşive Gönder", "-", "Görünüm Ayarları" }));
        const QList<QAction *> entries = menu->actions();
        QCOMPARE(entries[3]->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(entries[4]->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(entries[5]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(entries[9]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

        // Entries tied to commands follow them.
        f.commands["ArsiveGonder"]->setEnabled(false);
        QVERIFY(!entries[7]->isEnabled());
        f.commands["ArsiveGonder"]->setEnabled(true);
        QVERIFY(entries[7]->isEnabled());
        QSignalSpy archive(f.commands["ArsiveGonder"], &QAction::triggered);
        entries[7]->trigger();
        QCOMPARE(archive.count(), 1);

        // Son Kayıt moves query1 to record 8, the grid's 0-based row 7.
        entries[1]->trigger();
        QCOMPARE(f.query1().recNo(), 8);
        QCOMPARE(f.grid()->currentIndex().row(), 7);
        entries[0]->trigger();
        QCOMPARE(f.query1().recNo(), 1);
    }

    void shortcutsInTheGrid()
    {
        PageFixture f;
        test::ScriptedDialogs dialogs;
        // The window must be active for key clicks to reach the focused grid.
        QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
        f.grid()->setFocus();
        QVERIFY(f.grid()->hasFocus());
        QSignalSpy view(f.commands["GorunumAyarlari"], &QAction::triggered);
        QTest::keyClick(f.grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.count(), 1);

        dialogs.answer(QMessageBox::No);
        // Ctrl+Delete asks the delete question; answered No, it only shows the one text.
        QTest::keyClick(f.grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs.texts().size(), 1);

        // A command the user may not use does nothing from its key either.
        f.commands["KaydiDuzenle"]->setEnabled(false);
        // With KaydiDuzenle disabled, F3 opens nothing, while F2 still opens the editor on a new
        // row.
        QTest::keyClick(f.grid(), Qt::Key_F3);
        QVERIFY(!f.editor->isVisible());

        QTest::keyClick(f.grid(), Qt::Key_F2);
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.query1().state(), Dataset::State::Insert);
    }
};

// QTEST_MAIN builds main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestBookListPage)
#include "test_booklistpage.moc"
