#pragma once

class QDialog;
class QString;

namespace belvira {

class MainWindow;

/** The windows that are created at start and live for the whole run, beside the main one. */
struct RunWindows
{
    QDialog *bookEditor = nullptr; ///< "TForm2"
    QDialog *schoolInfo = nullptr; ///< "TForm3"
    QDialog *settings = nullptr; ///< "TAyarFrm"
    QDialog *memberEditor = nullptr; ///< "TForm5"
    QDialog *memberNote = nullptr; ///< "TForm6"
    QDialog *repair = nullptr; ///< "TFrmTamir"
    QDialog *backup = nullptr; ///< "TFrmYedek"
};

/**
 * Builds the windows of RunWindows, each parented to the main window. One function per
 * window, so that a window's real class takes the place of its plain dialog here and
 * nowhere else.
 */
class StartupWindows
{
public:
    /** Creates all of them in the start-up order. */
    static RunWindows createAll(MainWindow &main);

    static QDialog *createBookEditor(MainWindow &main);
    static QDialog *createSchoolInfo(MainWindow &main);
    static QDialog *createSettings(MainWindow &main);
    static QDialog *createMemberEditor(MainWindow &main);
    static QDialog *createMemberNote(MainWindow &main);
    static QDialog *createRepair(MainWindow &main);
    static QDialog *createBackup(MainWindow &main);

private:
    static QDialog *createShell(MainWindow &main, const QString &name, const QString &caption);
};

} // namespace belvira
