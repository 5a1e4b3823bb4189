#pragma once

#include "dataset.h"
#include "lendingfixture.h"
#include "lendingpage.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace belvira::test {

/**
 * The lending page over a small library, shown and active so that focus moves are real:
 * books 0001 "Ali'nin Kitabı", 0002, 1234 and 12340 on the shelf, 0005 on loan to member 3,
 * members 7 Mehmet Can (with a note), 12 Ayşe Kaya and 120 Işıl Er.
 */
struct LendingSetup
{
    test::LendingFixture fixture;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LendingPage> page;
    std::optional<int> period = 15;
    int notesShown = 0;

    LendingSetup()
    {
        fixture.addBook("Liste", 1, { { "KitapAdi", "Ali'nin Kitabı" } });
        fixture.addBook("Liste", 2);
        fixture.addBook("Liste", 1234);
        fixture.addBook("Liste", 12340);
        fixture.addLoan(5, 3, "Deniz Ak", QDate(2026, 2, 1), QDate(2026, 2, 16),
            { { "KitapAdi", "Kuyucaklı Yusuf" } });
        fixture.addMember(7, "Mehmet Can", "Kitapları geç getirir.");
        fixture.addMember(12, "Ayşe Kaya");
        fixture.addMember(120, "Işıl Er");
        fixture.openShared();
        page = std::make_unique<LendingPage>(fixture.data());
        page->setLoanPeriod([this] { return period; });
        page->setShowMemberNote([this] { ++notesShown; });
        page->resize(900, 600);
        page->show();
        page->activateWindow();
        // Focus moves need an active window; the focus checks below fail without one.
        if (!QTest::qWaitForWindowActive(page.get()))
            qWarning("the lending page did not become active");
        page->activate();
    }

    template<typename T>
    T *get(const char *name) const
    {
        T *w = page->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit *member() const { return get<QLineEdit>("Edit3"); }
    QLineEdit *lendBox() const { return get<QLineEdit>("Edit2"); }
    QLineEdit *returnBox() const { return get<QLineEdit>("Edit5"); }
    QPushButton *lendButton() const { return get<QPushButton>("Button1"); }
    QPushButton *returnButton() const { return get<QPushButton>("Button2"); }
    QString text(const char *label) const { return get<QLabel>(label)->text(); }
    /** What the main window's idle pass does once the events have been handled. */
    void idle()
    {
        QCoreApplication::processEvents();
        page->updateIdleState();
    }

    /** Types a member number and leaves the box with Tab, as a user does. */
    void enterMember(const QString &number)
    {
        member()->setFocus(Qt::MouseFocusReason);
        member()->clear();
        QTest::keyClicks(member(), number);
        idle();
        QTest::keyClick(member(), Qt::Key_Tab);
        idle();
    }
    void typeBook(QLineEdit *box, const QString &number)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, number);
        idle();
    }
    QSqlQuery loan()
    {
        QSqlQuery q
            = fixture.data().connection().query("SELECT * FROM Odunc WHERE DemirbasNo = '0001'");
        q.next();
        return q;
    }
};

} // namespace belvira::test
