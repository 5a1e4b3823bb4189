/*
 * Routes every dialog through an exchangeable Dialogs object: dialogs() returns the one a test
 * installed with setDialogs(), or else a program-wide QtDialogs. The base class builds the
 * shorthand boxes on message() and declines the file and printer dialogs. QtDialogs shows Qt's
 * real message, input, file, print and page setup dialogs and sounds the application beep.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace belvira {

namespace {
// Lives for the whole program, so dialogs() can always hand out a reference without allocating.
QtDialogs g_realDialogs;
// Not owned; null means the real dialogs are in force.
Dialogs *g_dialogs = nullptr;

QString defaultCaption(const QString &caption)
{
    // Only a null caption, as the defaulted {} gives, is replaced by the application name; an
    // empty but non-null caption is shown empty.
    return caption.isNull() ? QApplication::applicationName() : caption;
}
} // namespace

Dialogs &dialogs()
{
    return g_dialogs ? *g_dialogs : g_realDialogs;
}

void setDialogs(Dialogs *d)
{
    g_dialogs = d;
}

void Dialogs::information(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, defaultCaption(caption), text, Icon::Information, QMessageBox::Ok);
}

void Dialogs::warning(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, defaultCaption(caption), text, Icon::Warning, QMessageBox::Ok);
}

void Dialogs::error(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, defaultCaption(caption), text, Icon::Critical, QMessageBox::Ok);
}

bool Dialogs::confirm(QWidget *parent, const QString &text, const QString &caption)
{
    // Any result other than Yes, such as No, gives false.
    return message(parent, defaultCaption(caption), text, Icon::Warning,
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool Dialogs::confirmDefaultNo(QWidget *parent, const QString &text, const QString &caption)
{
    return messageWithDefault(parent, defaultCaption(caption), text, Icon::Warning,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// A Dialogs that cannot set a default button falls back to message() and drops it; QtDialogs
// overrides this.
QMessageBox::StandardButton Dialogs::messageWithDefault(QWidget *parent, const QString &caption,
    const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton)
{
    return message(parent, caption, text, icon, buttons);
}

// Declines: callers read an empty name as cancelled.
QString Dialogs::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

QString Dialogs::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

bool Dialogs::choosePrinter(QWidget *, QPrinter *)
{
    return false;
}

bool Dialogs::pageSetup(QWidget *, QPrinter *)
{
    return false;
}

QMessageBox::StandardButton QtDialogs::message(QWidget *parent, const QString &caption,
    const QString &text, Icon icon, QMessageBox::StandardButtons buttons)
{
    // NoButton leaves the choice of default button to QMessageBox.
    return messageWithDefault(parent, caption, text, icon, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton QtDialogs::messageWithDefault(QWidget *parent, const QString &caption,
    const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Information:
        qtIcon = QMessageBox::Information;
        break;
    case Icon::Warning:
        qtIcon = QMessageBox::Warning;
        break;
    case Icon::Critical:
        qtIcon = QMessageBox::Critical;
        break;
    case Icon::Question:
        qtIcon = QMessageBox::Question;
        break;
    }
    QMessageBox box(qtIcon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // For a box with only standard buttons, exec() returns the pressed button's StandardButton
    // value, so the cast keeps it.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool QtDialogs::inputText(
    QWidget *parent, const QString &caption, const QString &prompt, QString *value, bool password)
{
    bool ok = false;
    // A null value pointer opens the box empty; on cancel ok stays false.
    const QString text = QInputDialog::getText(parent, caption, prompt,
        password ? QLineEdit::Password : QLineEdit::Normal, value ? *value : QString(), &ok);
    // Cancelling leaves *value as it was.
    if (ok && value)
        *value = text;
    return ok;
}

QString QtDialogs::chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

QString QtDialogs::saveFileName(
    QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString QtDialogs::openFileName(
    QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

bool QtDialogs::choosePrinter(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    // Accepted means the user confirmed, and the settings chosen in the dialog are applied to
    // printer.
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::pageSetup(QWidget *parent, QPrinter *printer)
{
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::beep()
{
    QApplication::beep();
}

} // namespace belvira
