#pragma once

class QDialog;
class QString;

namespace belvira {

class BookEditor;
class MainWindow;
class MemberEditor;
class MemberNoteWindow;
class SchoolInfoWindow;
class SettingsWindow;

/** The windows that are created at start and live for the whole run, beside the main one. */
struct RunWindows
{
    BookEditor *bookEditor = nullptr; ///< "TForm2"
    SchoolInfoWindow *schoolInfo = nullptr; ///< "TForm3"
    SettingsWindow *settings = nullptr; ///< "TAyarFrm"
    MemberEditor *memberEditor = nullptr; ///< "TForm5"
    MemberNoteWindow *memberNote = nullptr; ///< "TForm6"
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

    static BookEditor *createBookEditor(MainWindow &main);
    static SchoolInfoWindow *createSchoolInfo(MainWindow &main);
    static SettingsWindow *createSettings(MainWindow &main);
    static MemberEditor *createMemberEditor(MainWindow &main);
    static MemberNoteWindow *createMemberNote(MainWindow &main);
    static QDialog *createRepair(MainWindow &main);
    static QDialog *createBackup(MainWindow &main);

    /** What the repair and backup windows say until they are built. */
    static QString shellNotice();

private:
    static QDialog *createShell(MainWindow &main, const QString &name, const QString &caption);
};

} // namespace belvira
