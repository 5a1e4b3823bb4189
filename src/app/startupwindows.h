#pragma once

namespace belvira {

class BackupWindow;
class BookEditor;
class MainWindow;
class MemberEditor;
class MemberNoteWindow;
class RepairWindow;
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
    RepairWindow *repair = nullptr; ///< "TFrmTamir"
    BackupWindow *backup = nullptr; ///< "TFrmYedek"
};

/** Builds the windows of RunWindows, each parented to the main window, one function each. */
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
    static RepairWindow *createRepair(MainWindow &main);
    static BackupWindow *createBackup(MainWindow &main);
};

} // namespace belvira
