#include "logindriver.h"

#include "logindialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace belvira::test {

void whenLoginDialogShown(std::function<void(LoginDialog &dialog)> action)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, action = std::move(action)] {
        auto dialog = qobject_cast<LoginDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(5, *poll);
            return;
        }
        QPointer<LoginDialog> guard(dialog);
        action(*dialog);
        // A failed check inside the action must not leave the test waiting on the dialog.
        if (guard && guard->isVisible() && QTest::currentTestFailed())
            guard->done(LoginDialog::Cancelled);
        poll->operator=(nullptr); // breaks the cycle: the closure held itself
    };
    QTimer::singleShot(0, *poll);
}

namespace {
/** Types text key by key; letters outside ASCII (Turkish ones) arrive as the text of a key. */
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(
                QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}
} // namespace

void typeLogin(LoginDialog &dialog, const QString &login, const QString &password)
{
    auto user = dialog.findChild<QLineEdit *>(QStringLiteral("EditUsuario"));
    auto secret = dialog.findChild<QLineEdit *>(QStringLiteral("EditSenha"));
    user->clear();
    secret->clear();
    typeText(user, login);
    typeText(secret, password);
    QTest::keyClick(secret, Qt::Key_Return);
}

} // namespace belvira::test
