#pragma once

#include <QMessageBox>
#include <QString>

class QPrinter;
class QWidget;

namespace belvira {

/**
 * Every message box, input box, beep and folder choice of the program goes through here,
 * so that tests can answer them from a script and read what was shown.
 */
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Dialogs() = default;

    /** A message box; returns the button pressed. */
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons)
        = 0;
    /**
     * A message box whose default button (the one Enter presses) is defaultButton; a Dialogs
     * that cannot set it shows message().
     */
    virtual QMessageBox::StandardButton messageWithDefault(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton);
    /** An input box; returns false when cancelled. */
    virtual bool inputText(QWidget *parent, const QString &caption, const QString &prompt,
        QString *value, bool password = false)
        = 0;
    /** A folder choice; empty when cancelled. */
    virtual QString chooseFolder(QWidget *parent, const QString &caption, const QString &start) = 0;
    virtual void beep() = 0;
    // The file and printer dialogs; a Dialogs that does not offer them declines them.
    /** A file to write, asked with the usual save dialog; empty when cancelled. */
    virtual QString saveFileName(
        QWidget *parent, const QString &caption, const QString &start, const QString &filter);
    /** A file to read, asked with the usual open dialog; empty when cancelled. */
    virtual QString openFileName(
        QWidget *parent, const QString &caption, const QString &start, const QString &filter);
    /** The system's print dialog on printer (printer, range, copies); false when declined. */
    virtual bool choosePrinter(QWidget *parent, QPrinter *printer);
    /** The page setup dialog on printer (paper, orientation, margins); false when declined. */
    virtual bool pageSetup(QWidget *parent, QPrinter *printer);

    // Shorthands for the common boxes.
    void information(QWidget *parent, const QString &text, const QString &caption = {});
    void warning(QWidget *parent, const QString &text, const QString &caption = {});
    void error(QWidget *parent, const QString &text, const QString &caption = {});
    /** Warning icon, Yes and No: true for Yes. */
    bool confirm(QWidget *parent, const QString &text, const QString &caption = {});
    /** As confirm(), with No as the default button: for a step that loses data. */
    bool confirmDefaultNo(QWidget *parent, const QString &text, const QString &caption = {});
};

/** The dialogs in force (Qt's real ones unless a test installed its own). */
Dialogs &dialogs();
/** Installs d (not owned) for the whole program; null restores the real dialogs. */
void setDialogs(Dialogs *d);

/** The real dialogs, shown with Qt's widgets. */
class QtDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton messageWithDefault(QWidget *parent, const QString &caption,
        const QString &text, Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    bool inputText(QWidget *parent, const QString &caption, const QString &prompt, QString *value,
        bool password) override;
    QString chooseFolder(QWidget *parent, const QString &caption, const QString &start) override;
    void beep() override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &start,
        const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &start,
        const QString &filter) override;
    bool choosePrinter(QWidget *parent, QPrinter *printer) override;
    bool pageSetup(QWidget *parent, QPrinter *printer) override;
};

} // namespace belvira
