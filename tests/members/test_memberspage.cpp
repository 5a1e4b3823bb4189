/*
 * Drives the members page through its widgets with Qt Test. Each slot builds a PageSetup, which
 * fills a fixture database with members, wires the page to one command and an editor, then shows
 * and activates the page. The tests find children by object name, type or click into them, and
 * read back what the fixture's members dataset holds: shown numbers, sort, state and current
 * record. The Turkish locale set once in initTestCase governs how the search box changes case and
 * the name order the tests expect.
 */
#include "dataset.h"
#include "datasetmodel.h"
#include "dbmemo.h"
#include "membereditor.h"
#include "memberfixture.h"
#include "memberspage.h"
#include "scripteddialogs.h"
#include "srdbgrid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

using namespace belvira;
using belvira::test::MemberFixture;

namespace {

/** The page as the main window sets it up: its command, its editor, shown and opened. */
struct PageSetup
{
    // Members are built in declaration order, so the fixture exists before the page reads its data
    // and the editor is built on fixture.members(). The command is also built before this body
    // runs, so the lookup below can hand out its address.
    explicit PageSetup(
        const QList<MemberFixture::Member> &members = MemberFixture::standardMembers())
        : fixture(members)
        , page(fixture.data(), nullptr)
        , editor(fixture.members(), &page)
    {
        command.setObjectName("Uye1Kaydet");
        // The lookup answers only the name "Uye1Kaydet", with the test's own action, and gives
        // nullptr for every other name. Tests switch that action on and off to stand for whether
        // the user may add or edit members.
        page.setCommands(
            [this](const QString &name) { return name == "Uye1Kaydet" ? &command : nullptr; });
        page.setEditor(&editor);
        page.resize(900, 500);
        page.show();
        // activate comes after show and is the step that opens the list and sets the count label.
        // Counts read later reflect the data as it stood at this call.
        page.activate();
    }
    // Hides the editor, which some tests open, before the members are torn down in reverse order.
    ~PageSetup() { editor.hide(); }

    template<typename T>
    T *find(const QString &name)
    {
        // findChild searches all descendants. A missing name stops the whole run with qFatal, so
        // no test goes on to dereference a null widget.
        T *child = page.findChild<T *>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    QLineEdit *searchBox() { return find<QLineEdit>("Edit4"); }
    SrDBGrid *grid() { return find<SrDBGrid>("DBGrid6"); }
    QString count() { return find<QLabel>("Label50")->text(); }
    // Index 0 searches by member number and index 1 by name, matching the item texts checked in
    // controlsAtCreation.
    void setCriterion(int index) { find<QComboBox>("ComboBox2")->setCurrentIndex(index); }

    MemberFixture fixture;
    MembersPage page;
    MemberEditor editor;
    QAction command;
};

/** What the system sends for a double click: a click, then the double click itself. */
void doubleClick(QWidget *widget, const QPoint &pos)
{
    // mouseDClick alone sends only the double-click event. The click before it makes the row under
    // the pointer current first, as a real double click would.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

// Takes the list by value and returns it in ascending order, so comparisons do not depend on the
// grid's current sort.
QList<int> sorted(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

class TestMembersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void controlsAtCreation()
    {
        PageSetup s;
        QCOMPARE(s.page.objectName(), QString("Panel13"));
        auto tabs = s.find<QTabBar>("memberTabBar");
        auto notebook = s.find<QStackedWidget>("memberNotebook");
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("  Üye Kayıt Girişi "));
        QCOMPARE(tabs->currentIndex(), 0);
        // The notebook holds two pages although the tab strip has one tab. Tab 0 shows page 0,
        // which contains the grid.
        QCOMPARE(notebook->count(), 2);
        QCOMPARE(notebook->currentIndex(), 0);
        QVERIFY(notebook->widget(0)->isAncestorOf(s.grid()));

        QCOMPARE(s.find<QPushButton>("BitBtn3")->text(), QString("Yeni Kayıt"));
        QCOMPARE(s.find<QPushButton>("BitBtn3")->toolTip(), QString("Yeni Kayıt"));
        QCOMPARE(s.find<QPushButton>("BtnUyeP")->text(), QString("Yazdır"));
        QCOMPARE(s.find<QPushButton>("BtnUyeP")->toolTip(), QString("Üye Listesini Yazdır"));
        QCOMPARE(s.find<QPushButton>("BtnAra2")->text(), QString("Listele"));
        QCOMPARE(s.find<QPushButton>("BtnAra2")->toolTip(), QString("Listeyi yenile"));
        auto criterion = s.find<QComboBox>("ComboBox2");
        QCOMPARE(criterion->count(), 2);
        QCOMPARE(criterion->itemText(0), QString("Üye No'ya Göre"));
        QCOMPARE(criterion->itemText(1), QString("Üye Adına Göre"));
        QCOMPARE(criterion->currentIndex(), 0);
        QVERIFY(s.find<QLabel>("Label50")->font().bold());

        QStringList labels;
        for (QLabel *label : s.page.findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains("Ara"));
        QVERIFY(labels.contains("Arama Kriteri"));
        QVERIFY(labels.contains("Üye ile ilgili uyarı açıklamaları"));
        QVERIFY(labels.contains("Kayıtlı Üye Sayısı :"));
    }

    void tabShowsThePageOfItsIndex()
    {
        PageSetup s;
        auto tabs = s.find<QTabBar>("memberTabBar");
        auto notebook = s.find<QStackedWidget>("memberNotebook");
        tabs->addTab("ikinci"); // the strip has one tab; a second shows the switching
        tabs->setCurrentIndex(1);
        QCOMPARE(notebook->currentIndex(), 1);
        tabs->setCurrentIndex(0);
        QCOMPARE(notebook->currentIndex(), 0);
    }

    void gridColumnsAndColours()
    {
        PageSetup s;
        SrDBGrid *grid = s.grid();
        QCOMPARE(grid->dataset(), &s.fixture.members());
        DatasetModel *model = grid->datasetModel();
        QCOMPARE(model->columnCount(), 3);
        const QStringList fields = { "UyeNo", "UyeAdi", "UyeAdres" };
        const QStringList titles = { " Üye No", " Adı Soyadı", " Adresi" };
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(model->gridColumn(c).field, fields[c]);
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        }
        QVERIFY(model->gridColumn(0).alignment & Qt::AlignLeft);
        QCOMPARE(grid->color(), QColor(214, 223, 247));
        QCOMPARE(grid->colorAlternative(), QColor(227, 234, 249));
        QCOMPARE(grid->colorSelect(), QColor(Qt::black));
        QCOMPARE(grid->colorSelectText(), QColor(Qt::yellow));
        QCOMPARE(grid->cellStyle(0, 0).text, QColor(Qt::yellow)); // the first row is current
        // Rows other than the current one alternate: odd row 1 takes colorAlternative
        // (227,234,249) and even row 2 takes color (214,223,247).
        QCOMPARE(grid->cellStyle(1, 0).background, QColor(227, 234, 249));
        QCOMPARE(grid->cellStyle(2, 0).background, QColor(214, 223, 247));
        // The first column's number is shown left-aligned like the text columns.
        QVERIFY(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    }

    void activateCountsAndOpensPrinting_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("printable");
        // The count label shows the number of listed members. The print button is enabled only
        // when at least one member is listed, so the empty case gives "0" and a disabled button.
        QTest::newRow("six members") << 6 << "6" << true;
        QTest::newRow("one member") << 1 << "1" << true;
        QTest::newRow("none") << 0 << "0" << false;
    }
    void activateCountsAndOpensPrinting()
    {
        QFETCH(int, members);
        QFETCH(QString, count);
        QFETCH(bool, printable);
        // mid(0, n) keeps the first n standard members. With n = 0 the table starts empty.
        PageSetup s(MemberFixture::standardMembers().mid(0, members));
        QCOMPARE(s.count(), count);
        QCOMPARE(s.find<QPushButton>("BtnUyeP")->isEnabled(), printable);
        // Comparing the shown numbers with their own sorted copy proves the list opens ordered by
        // UyeNo.
        QCOMPARE(s.fixture.shownNumbers(), sorted(s.fixture.shownNumbers()));
    }

    void activateReopensWithTheCurrentSql()
    {
        PageSetup s;
        // This insert goes through the connection and not through the open dataset, so the page
        // cannot see the new row until activate runs the query again.
        s.fixture.data().connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Yeni')");
        QCOMPARE(s.count(), QString("6")); // the list does not refresh on its own
        s.page.activate();
        QCOMPARE(s.count(), QString("7"));
        QVERIFY(s.fixture.shownNumbers().contains(7));
    }

    void searchThroughTheBox_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QList<int>>("numbers");
        // The number criterion matches numbers whose digits start with the typed text. With
        // members 3, 12, 21, 120, 512 and 1234, both "12" and "1" give 12, 120 and 1234, and 21 is
        // not matched.
        QTest::newRow("number 12 finds 12, 120, 1234") << 0 << "12"
                                                       << "12" << QList<int> { 12, 120, 1234 };
        QTest::newRow("number 1") << 0 << "1"
                                  << "1" << QList<int> { 12, 120, 1234 };
        QTest::newRow("number, no hits") << 0 << "9"
                                         << "9" << QList<int> {};
        QTest::newRow("number, a quote finds nothing") << 0 << "\""
                                                       << "\"" << QList<int> {};
        QTest::newRow("name, typed lower case") << 1 << "ayşe"
                                                << "Ayşe" << QList<int> { 12 };
        QTest::newRow("name, ı finds I and ı") << 1 << "ış"
                                               << "Iş" << QList<int> { 120, 1234 };
        QTest::newRow("name, i finds İ and i") << 1 << "is"
                                               << "İs" << QList<int> { 3, 512 };
        QTest::newRow("name, a quote is plain text") << 1 << "\"de"
                                                     << "\"de" << QList<int> { 21 };
        QTest::newRow("name, no hits") << 1 << "zz"
                                       << "Zz" << QList<int> {};
    }
    void searchThroughTheBox()
    {
        QFETCH(int, criterion);
        QFETCH(QString, typed);
        QFETCH(QString, boxText);
        QFETCH(QList<int>, numbers);
        PageSetup s;
        // Created before any typing, so every beep the page sounds while searching is counted. The
        // test expects none, even for a quote typed under the number criterion.
        test::ScriptedDialogs dialogs;
        s.setCriterion(criterion);
        test::typeText(s.searchBox(), typed);
        QCOMPARE(s.searchBox()->text(), boxText);
        QCOMPARE(sorted(s.fixture.shownNumbers()), numbers);
        QCOMPARE(s.grid()->model()->rowCount(), numbers.size());
        QCOMPARE(dialogs.beeps(), 0);
        // The count and the print button keep what the page showed when it was opened.
        QCOMPARE(s.count(), QString("6"));
        QVERIFY(s.find<QPushButton>("BtnUyeP")->isEnabled());
        // Found members can still be changed.
        QVERIFY(!s.fixture.members().isReadOnly());
    }

    void searchRunsAtEveryKeystroke()
    {
        PageSetup s;
        // Each keystroke searches on the whole box text. "2" gives 21, and "21" still gives 21.
        // Home then "1" makes "121", which matches nothing. End and Backspace leave "12", which
        // gives 12, 120 and 1234.
        test::typeText(s.searchBox(), "2");
        QCOMPARE(sorted(s.fixture.shownNumbers()), (QList<int> { 21 }));
        test::typeText(s.searchBox(), "1");
        QCOMPARE(sorted(s.fixture.shownNumbers()), (QList<int> { 21 }));
        test::pressKey(s.searchBox(), Qt::Key_Home);
        test::typeText(s.searchBox(), "1");
        QCOMPARE(s.searchBox()->text(), QString("121"));
        QCOMPARE(sorted(s.fixture.shownNumbers()), (QList<int> {}));
        test::pressKey(s.searchBox(), Qt::Key_End);
        test::pressKey(s.searchBox(), Qt::Key_Backspace);
        QCOMPARE(sorted(s.fixture.shownNumbers()), (QList<int> { 12, 120, 1234 }));
    }

    void listeleRestoresAllByNumber()
    {
        PageSetup s;
        auto listele = s.find<QPushButton>("BtnAra2");
        // Listele's enabled state is recomputed only here, and the test runs no idle loop, so each
        // check is preceded by an explicit call.
        s.page.updateIdleState();
        QVERIFY(!listele->isEnabled());
        s.setCriterion(1);
        // Under the name criterion "ı" becomes "I" in the box and matches two members, so the
        // search is narrowed before Listele is clicked.
        test::typeText(s.searchBox(), "ı");
        s.page.updateIdleState();
        QVERIFY(listele->isEnabled());
        QCOMPARE(s.fixture.shownNumbers().size(), 2);

        // The click empties the box and reloads every member in number order with the plain query.
        // With the box empty, the next idle update disables the button again.
        QTest::mouseClick(listele, Qt::LeftButton);
        QVERIFY(s.searchBox()->text().isEmpty());
        QCOMPARE(s.fixture.shownNumbers(), (QList<int> { 3, 12, 21, 120, 512, 1234 }));
        QCOMPARE(s.fixture.members().sqlText(), QString("SELECT * FROM Uyeler Order By UyeNo"));
        s.page.updateIdleState();
        QVERIFY(!listele->isEnabled());
    }

    void searchKeepsTheEditorsPendingChange()
    {
        PageSetup s;
        Dataset &members = s.fixture.members();
        QVERIFY(members.locate("UyeNo", 512));
        // The changed name is left unposted on the dataset. The search that follows must carry it
        // into the stored record for 512, not drop it when it requeries.
        members.setValue("UyeAdi", "İsmet Yılmaz"); // left pending, as the editor leaves it
        test::typeText(s.searchBox(), "5");
        QCOMPARE(s.fixture.stored(512, "UyeAdi").toString(), QString("İsmet Yılmaz"));
        QCOMPARE(s.fixture.shownNumbers(), QList<int> { 512 });
    }

    void titleClickSortsTheList()
    {
        PageSetup s;
        QHeaderView *header = s.grid()->horizontalHeader();
        const auto clickTitle = [header](int column) {
            // Aims at the middle of column's section in viewport coordinates, halfway down the
            // header, so the click lands on that title.
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        };
        clickTitle(1);
        QCOMPARE(s.fixture.members().sort(), QString("UyeAdi ASC"));
        QList<int> byName = s.fixture.shownNumbers();
        // Member 21's name starts with a quote. It is removed so the check covers only the Turkish
        // order of the other five names.
        byName.removeAll(21);
        QCOMPARE(byName, (QList<int> { 12, 120, 1234, 3, 512 })); // Ayşe, ışıl, Işın, İsmail, ismet
        // A second click on the same title flips the sort to DESC. Clicking another title starts
        // that column at ASC and makes only its title bold.
        clickTitle(1);
        QCOMPARE(s.fixture.members().sort(), QString("UyeAdi DESC"));
        clickTitle(0);
        QCOMPARE(s.fixture.members().sort(), QString("UyeNo ASC"));
        QVERIFY(s.grid()->datasetModel()->isTitleBold(0));
        QVERIFY(!s.grid()->datasetModel()->isTitleBold(1));
    }

    void noteMemoShowsTheCurrentMembersNote()
    {
        PageSetup s;
        auto note = s.find<DBMemo>("memberNoteMemo");
        // The memo is read-only, and its Base colour is set to the Button colour so it does not
        // look editable.
        QVERIFY(note->isReadOnly());
        QCOMPARE(note->palette().color(QPalette::Base), note->palette().color(QPalette::Button));
        // The memo follows the current record: first member 3 after opening, then 1234 after
        // locate. Typing into it must not put the dataset into an edit state.
        QCOMPARE(note->toPlainText(), QString("Not 3"));
        QVERIFY(s.fixture.members().locate("UyeNo", 1234));
        QCOMPARE(note->toPlainText(), QString("Not 1234"));
        test::typeText(note, "x");
        QCOMPARE(s.fixture.members().state(), Dataset::State::Browse);
    }

    void commandAppendsAndOpensTheEditor()
    {
        PageSetup s;
        auto add = s.find<QPushButton>("BitBtn3");
        QVERIFY(add->isEnabled());
        // Clicking the add button appends a row. The dataset goes to Insert with 7 records, the
        // new row is current at position 7, and the editor opens.
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(s.fixture.members().state(), Dataset::State::Insert);
        QCOMPARE(s.fixture.members().recordCount(), 7);
        QCOMPARE(s.fixture.members().recNo(), 7);
        QVERIFY(s.editor.isVisible());
    }

    void commandRightsDecide()
    {
        PageSetup s;
        auto add = s.find<QPushButton>("BitBtn3");
        s.command.setEnabled(false);
        QVERIFY(!add->isEnabled());
        // The button follows the action's enabled state, but the slot itself runs regardless. The
        // editor is then hidden and the insert cancelled, so the dataset is back in Browse before
        // the action is enabled again.
        s.page.Uye1KaydetExecute(); // what the command runs when it is allowed
        QVERIFY(s.editor.isVisible());
        s.editor.hide();
        s.fixture.members().cancel();
        s.command.setEnabled(true);
        QVERIFY(add->isEnabled());
    }

    void doubleClickOpensTheEditorOnlyWithTheRight_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("onMemo");
        QTest::newRow("grid, allowed") << true << false;
        QTest::newRow("grid, not allowed") << false << false;
        QTest::newRow("memo, allowed") << true << true;
        QTest::newRow("memo, not allowed") << false << true;
    }
    void doubleClickOpensTheEditorOnlyWithTheRight()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, onMemo);
        PageSetup s;
        s.command.setEnabled(allowed);
        // Member 120 is made current first. A double click on the memo acts on it, while one on
        // grid row 1 (number 12 in number order) moves the current row to 12 before the editor
        // decides.
        QVERIFY(s.fixture.members().locate("UyeNo", 120));
        if (onMemo)
            doubleClick(s.find<DBMemo>("memberNoteMemo")->viewport(), QPoint(5, 5));
        else
            doubleClick(s.grid()->viewport(),
                s.grid()->visualRect(s.grid()->model()->index(1, 1)).center());
        // The editor opens only when the command is enabled. In either case no row is appended and
        // the dataset stays in Browse.
        QCOMPARE(s.editor.isVisible(), allowed);
        QCOMPARE(s.fixture.members().state(), Dataset::State::Browse); // no new row
        QCOMPARE(s.fixture.members().asInteger("UyeNo"), onMemo ? 120 : 12); // the row clicked
    }

    void printButtonAsksForTheList()
    {
        PageSetup s;
        // The page asks for printing through printRequested. Exactly one signal per click is
        // expected.
        QSignalSpy printing(&s.page, &MembersPage::printRequested);
        QTest::mouseClick(s.find<QPushButton>("BtnUyeP"), Qt::LeftButton);
        QCOMPARE(printing.count(), 1);
    }
};

QTEST_MAIN(TestMembersPage)
#include "test_memberspage.moc"
