#pragma once

#include "dialogs.h"

#include <QList>
#include <QPageLayout>
#include <QStringList>

namespace belvira::test {

/**
 * Dialogs that answer from a script and remember every text they were shown. Installed for
 * its lifetime; with the script empty a message box answers with its default button, else
 * its first one (Yes for Yes/No), an input box is cancelled and a folder choice is refused.
 */
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString caption;
        QString text;
        Icon icon = Icon::None;
        QMessageBox::StandardButtons buttons;
        QString value; ///< what an input box started with
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    /** The next message boxes answer with these buttons, in order. */
    void answer(QMessageBox::StandardButton button) { m_answers.append(button); }
    /** The next input boxes return these texts (a null QString cancels). */
    void answerInput(const QString &text) { m_inputs.append(text); }
    void answerFolder(const QString &folder) { m_folders.append(folder); }
    /** The next save dialogs return these file names (a null QString cancels). */
    void answerSaveFile(const QString &path) { m_saveFiles.append(path); }
    /** The next open dialogs return these file names (a null QString cancels). */
    void answerOpenFile(const QString &path) { m_openFiles.append(path); }
    /**
     * The next print dialogs are accepted with the printer writing PDF to these files (a null
     * QString declines). With the script empty a print dialog is declined.
     */
    void answerPrinter(const QString &pdfPath, int fromPage = 0, int toPage = 0)
    {
        m_printers.append({ pdfPath, fromPage, toPage });
    }
    /** The next page setups are accepted with this paper, orientation and margins. */
    void answerPageSetup(const QPageLayout &layout) { m_pageSetups.append(layout); }
    /** Print and page-setup dialogs shown so far. */
    int printDialogs() const { return m_printDialogs; }

    QList<Shown> shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    int beeps() const { return m_beeps; }
    void clear();

    QMessageBox::StandardButton message(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton messageWithDefault(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    bool inputText(QWidget *parent, const QString &caption, const QString &prompt, QString *value,
        bool password) override;
    QString chooseFolder(QWidget *parent, const QString &caption, const QString &start) override;
    void beep() override { ++m_beeps; }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &start,
        const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &start,
        const QString &filter) override;
    bool choosePrinter(QWidget *parent, QPrinter *printer) override;
    /** Accepts the page setup as scripted, or as it stands. */
    bool pageSetup(QWidget *parent, QPrinter *printer) override;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_inputs;
    QStringList m_folders;
    QStringList m_saveFiles;
    QStringList m_openFiles;
    struct PrinterAnswer
    {
        QString pdfPath;
        int fromPage = 0;
        int toPage = 0;
    };
    QList<PrinterAnswer> m_printers;
    QList<QPageLayout> m_pageSetups;
    int m_printDialogs = 0;
    QList<Shown> m_shown;
    int m_beeps = 0;
};

} // namespace belvira::test
