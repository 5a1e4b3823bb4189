/*
 * Stands in for the program's dialogs in tests: each call records what would have been shown in
 * m_shown, then takes the next answer of its kind from the front of its queue, falling back to a
 * fixed default when that queue is empty. The constructor installs the object through setDialogs
 * and the destructor removes it, so it must outlive every dialog call the test makes.
 */
#include "scripteddialogs.h"

#include <QPrinter>

namespace belvira::test {

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Leaves no pointer to the destroyed object installed.
    setDialogs(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_folders.clear();
    m_saveFiles.clear();
    m_openFiles.clear();
    m_printers.clear();
    m_pageSetups.clear();
    // The counters are reset too, so printDialogs() and beeps() count from here on.
    m_printDialogs = 0;
    m_beeps = 0;
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget *parent, const QString &caption,
    const QString &text, Icon icon, QMessageBox::StandardButtons buttons)
{
    return messageWithDefault(parent, caption, text, icon, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton ScriptedDialogs::messageWithDefault(QWidget *, const QString &caption,
    const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // The box is recorded before it is answered, so a test sees it even when the script answered
    // it.
    m_shown.append({ caption, text, icon, buttons, {}, defaultButton });
    // A scripted answer wins even if it names a button the box does not offer.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Enter presses the default button.
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // The first button in the box's own order: Ok, then Yes.
    for (auto b : { QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel }) {
        // Example: Yes|No with no default and an empty script gives Yes, since Ok is absent.
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

bool ScriptedDialogs::inputText(
    QWidget *, const QString &caption, const QString &prompt, QString *value, bool)
{
    // The starting value is copied into the record before *value is overwritten.
    m_shown.append({ caption, prompt, Icon::Question, QMessageBox::Ok | QMessageBox::Cancel,
        value ? *value : QString() });
    if (m_inputs.isEmpty())
        return false;
    const QString text = m_inputs.takeFirst();
    // A null entry stands for Cancel; an empty but non-null one is accepted as empty text.
    if (text.isNull())
        return false;
    if (value)
        *value = text;
    return true;
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &caption, const QString &)
{
    m_shown.append({ caption, QString(), Icon::None, QMessageBox::Ok, {} });
    return m_folders.isEmpty() ? QString() : m_folders.takeFirst();
}

QString ScriptedDialogs::saveFileName(
    QWidget *, const QString &caption, const QString &start, const QString &)
{
    m_shown.append({ caption, start, Icon::None, QMessageBox::Save | QMessageBox::Cancel, {} });
    return m_saveFiles.isEmpty() ? QString() : m_saveFiles.takeFirst();
}

QString ScriptedDialogs::openFileName(
    QWidget *, const QString &caption, const QString &start, const QString &)
{
    m_shown.append({ caption, start, Icon::None, QMessageBox::Open | QMessageBox::Cancel, {} });
    return m_openFiles.isEmpty() ? QString() : m_openFiles.takeFirst();
}

bool ScriptedDialogs::choosePrinter(QWidget *, QPrinter *printer)
{
    ++m_printDialogs;
    // A default PrinterAnswer has a null pdfPath, so an empty script declines just like a scripted
    // null path.
    const PrinterAnswer answer = m_printers.isEmpty() ? PrinterAnswer() : m_printers.takeFirst();
    if (answer.pdfPath.isNull())
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(answer.pdfPath);
    // fromPage 0 keeps the printer's own range; answerPrinter(path, 2, 3) prints pages 2 to 3.
    if (answer.fromPage > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(answer.fromPage, answer.toPage);
    }
    return true;
}

bool ScriptedDialogs::pageSetup(QWidget *, QPrinter *printer)
{
    ++m_printDialogs;
    // With nothing scripted the layout stays as it is, and the dialog still counts as accepted.
    if (!m_pageSetups.isEmpty())
        printer->setPageLayout(m_pageSetups.takeFirst());
    return true;
}

} // namespace belvira::test
