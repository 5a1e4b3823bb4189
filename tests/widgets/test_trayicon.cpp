#include "systemtraybackend.h"
#include "trayicon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

using namespace belvira;

namespace {

/** What the fake notification area holds; owned by the test, so it outlives the tray. */
struct TrayState
{
    bool available = true;
    bool shown = false;
    int shows = 0;
    QString toolTip;
    QIcon icon;
    QPointer<QMenu> menu;
};

class FakeTray : public TrayIconBackend
{
public:
    explicit FakeTray(TrayState &state)
        : m_state(state)
    {
    }

    bool isAvailable() const override { return m_state.available; }
    void setIcon(const QIcon &icon) override { m_state.icon = icon; }
    void setToolTip(const QString &text) override { m_state.toolTip = text; }
    void setMenu(QMenu *menu) override { m_state.menu = menu; }
    void show() override
    {
        m_state.shown = true;
        ++m_state.shows;
    }
    void hide() override { m_state.shown = false; }

    void click(Click c) { Q_EMIT clicked(c); }

private:
    TrayState &m_state;
};

/** A main window stand-in that answers the exit question as told. */
class Owner : public QWidget
{
public:
    bool agreeToClose = true;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->setAccepted(agreeToClose);
    }
};

/** An owner window on screen with a tray on a fake notification area. */
struct Fixture
{
    TrayState state;
    Owner owner;
    FakeTray *fake = nullptr;
    TrayIcon *tray = nullptr;
    int quits = 0;

    explicit Fixture(bool available = true)
    {
        state.available = available;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::darkGreen);
        owner.setWindowIcon(QIcon(pixmap));
        owner.resize(300, 200);
        fake = new FakeTray(state);
        tray = new TrayIcon(&owner, fake);
        tray->setHint(QStringLiteral("Belvira 1.0"));
        tray->setQuitFunction([this] { ++quits; });
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }

    void minimize()
    {
        owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
        // The window leaves the screen once the state change has gone round.
        QCoreApplication::processEvents();
    }

    bool inTray() const { return owner.isHidden() && state.shown; }
    bool restored() const { return owner.isVisible() && !owner.isMinimized(); }
};

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minimisingHidesTheWindowAndShowsTheIcon()
    {
        Fixture f;
        QCOMPARE(f.tray->objectName(), u"DCMinTray1"_qs);
        QVERIFY(!f.state.shown);

        f.minimize();
        QVERIFY(f.inTray());
        QVERIFY(f.tray->isMinimized());
        QCOMPARE(f.state.toolTip, u"Belvira 1.0"_qs);
        // No icon of its own: the window's icon stands in the tray.
        QVERIFY(!f.state.icon.isNull());

        // A right click is the backend's business (it shows the menu); nothing else moves.
        f.fake->click(TrayIconBackend::Click::Right);
        QVERIFY(f.inTray());
    }

    void restoresOnlyByItsOwnClick_data()
    {
        QTest::addColumn<TrayIcon::RestoreMode>("mode");
        QTest::addColumn<TrayIconBackend::Click>("click");
        QTest::addColumn<bool>("restores");
        using M = TrayIcon::RestoreMode;
        using C = TrayIconBackend::Click;
        QTest::newRow("double-click mode, single click") << M::DoubleClick << C::Left << false;
        QTest::newRow("double-click mode, double click") << M::DoubleClick << C::Double << true;
        QTest::newRow("click mode, single click") << M::Click << C::Left << true;
        // The first click of a double click arrives as a single click and has restored.
        QTest::newRow("click mode, double click alone") << M::Click << C::Double << false;
        QTest::newRow("right click") << M::DoubleClick << C::Right << false;
    }

    void restoresOnlyByItsOwnClick()
    {
        QFETCH(TrayIcon::RestoreMode, mode);
        QFETCH(TrayIconBackend::Click, click);
        QFETCH(bool, restores);
        Fixture f;
        f.owner.setWindowState(Qt::WindowMaximized);
        f.tray->setRestoreMode(mode);
        f.minimize();
        QVERIFY(f.inTray());

        f.fake->click(click);
        QCOMPARE(f.restored(), restores);
        QCOMPARE(f.state.shown, !restores);
        QCOMPARE(f.tray->isMinimized(), !restores);
        if (restores) {
            // Back as it was before minimising.
            QVERIFY(f.owner.isMaximized());
        }
    }

    void openEntryRestoresAndAMinimiseAgainWorks()
    {
        Fixture f;
        f.minimize();
        f.tray->RestoreFromTray();
        QVERIFY(f.restored());
        QVERIFY(!f.state.shown);

        f.minimize();
        QVERIFY(f.inTray());
        QCOMPARE(f.state.shows, 2);
    }

    void aLateStateEchoLeavesTheWindowInTheTray()
    {
        Fixture f;
        f.minimize();
        QVERIFY(f.inTray());
        // What a platform may deliver late for an earlier restore: the window is still hidden,
        // so it has not been restored, and the icon must stay to bring it back.
        f.owner.setWindowState(f.owner.windowState() & ~Qt::WindowMinimized);
        QVERIFY(f.state.shown);
        QVERIFY(f.tray->isMinimized());
        f.fake->click(TrayIconBackend::Click::Double);
        QVERIFY(f.restored());
        QVERIFY(!f.state.shown);
    }

    void alwaysModeKeepsTheIcon()
    {
        Fixture f;
        f.tray->setTrayMode(TrayIcon::TrayMode::Always);
        QVERIFY(f.state.shown);
        QVERIFY(f.owner.isVisible());

        f.minimize();
        QVERIFY(f.inTray());
        f.fake->click(TrayIconBackend::Click::Double);
        QVERIFY(f.restored());
        QVERIFY(f.state.shown);

        f.tray->setTrayMode(TrayIcon::TrayMode::OnMinimize);
        QVERIFY(!f.state.shown);
    }

    void withoutHidingTheWindowStaysInTheTaskBar()
    {
        Fixture f;
        f.tray->setHideWhenMinimized(false);
        f.minimize();
        QVERIFY(!f.owner.isHidden());
        QVERIFY(f.state.shown);

        // Switched on while minimised: the window leaves now; off again: it comes back,
        // still minimised.
        f.tray->setHideWhenMinimized(true);
        QCoreApplication::processEvents();
        QVERIFY(f.owner.isHidden());
        f.tray->setHideWhenMinimized(false);
        QVERIFY(!f.owner.isHidden());
        QVERIFY(f.owner.isMinimized());

        // Restored from the task bar: the icon goes as well.
        f.owner.setWindowState(f.owner.windowState() & ~Qt::WindowMinimized);
        QVERIFY(!f.tray->isMinimized());
        QVERIFY(!f.state.shown);
    }

    void withoutANotificationAreaTheWindowIsNeverHidden()
    {
        Fixture f(false);
        f.minimize();
        QVERIFY(!f.owner.isHidden());
        QVERIFY(f.owner.isMinimized());
        f.owner.setWindowState(f.owner.windowState() & ~Qt::WindowMinimized);
        QVERIFY(f.restored());
    }

    void closingFromTheTray_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<int>("quits");
        QTest::newRow("in the tray, yes") << true << true << 1;
        QTest::newRow("in the tray, no") << true << false << 0;
        // A visible window that closes ends the program through Qt itself.
        QTest::newRow("on screen, yes") << false << true << 0;
    }

    void closingFromTheTray()
    {
        QFETCH(bool, minimised);
        QFETCH(bool, agree);
        QFETCH(int, quits);
        Fixture f;
        f.tray->setTrayMode(TrayIcon::TrayMode::Always);
        if (minimised)
            f.minimize();
        f.owner.agreeToClose = agree;

        QCOMPARE(f.tray->closeOwner(), agree);
        QCOMPARE(f.owner.closeRequests, 1);
        QCOMPARE(f.quits, quits);
        // Closed: the icon is gone; declined: everything stays where it was.
        QCOMPARE(f.state.shown, !agree);
        if (!agree)
            QCOMPARE(f.owner.isHidden(), minimised);
    }

    void destroyingTheTrayRemovesTheIcon()
    {
        Fixture f;
        f.minimize();
        QVERIFY(f.state.shown);
        delete f.tray;
        QVERIFY(!f.state.shown);
    }

    void tooltipFollowsTheHint()
    {
        Fixture f;
        f.tray->setTrayMode(TrayIcon::TrayMode::Always);
        f.tray->setHint(QString(70, u'x'));
        QCOMPARE(f.state.toolTip, QString(63, u'x'));
        f.tray->setHint(QString());
        QCOMPARE(f.state.toolTip, QCoreApplication::applicationName());
        QVERIFY(!f.state.toolTip.isEmpty());
    }

    void twoQuickClicksOnTheDesktopsIconAreADoubleClick()
    {
        SystemTrayBackend backend;
        auto icon = backend.findChild<QSystemTrayIcon *>();
        QVERIFY(icon);
        QList<TrayIconBackend::Click> clicks;
        connect(&backend, &TrayIconBackend::clicked, this,
            [&](TrayIconBackend::Click c) { clicks << c; });
        using C = TrayIconBackend::Click;
        // A desktop that tells double clicks (X11): the single click, then the double.
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(clicks, (QList<C> { C::Left, C::Double }));
        // One that reports single clicks only: the second quick one makes the double.
        clicks.clear();
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger); // starts a new pair
        QCOMPARE(clicks, (QList<C> { C::Left, C::Left, C::Double, C::Left }));
        // Slow clicks stay single.
        clicks.clear();
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(clicks, QList<C> { C::Left });
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        QCOMPARE(clicks, (QList<C> { C::Left, C::Right }));
    }

    void popupMenuIsForgottenWhenDestroyed()
    {
        Fixture f;
        auto *menu = new QMenu;
        f.tray->setPopupMenu(menu);
        f.tray->setTrayMode(TrayIcon::TrayMode::Always);
        QCOMPARE(f.state.menu.data(), menu);
        delete menu;
        QCOMPARE(f.tray->popupMenu(), nullptr);
        // A tray shown again later is not handed a dangling menu.
        f.tray->setTrayMode(TrayIcon::TrayMode::OnMinimize);
        f.minimize();
        QCOMPARE(f.state.menu.data(), nullptr);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "test_trayicon.moc"
