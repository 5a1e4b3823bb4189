#include "startupwindows.h"

#include "backupwindow.h"
#include "bookeditor.h"
#include "cataloguesettingstab.h"
#include "connection.h"
#include "librarydata.h"
#include "mainwindow.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "repairwindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"

namespace belvira {

using namespace Qt::StringLiterals;

RunWindows StartupWindows::createAll(MainWindow &main)
{
    // The order is fixed: later windows may look up earlier ones while they are built.
    RunWindows windows;
    windows.bookEditor = createBookEditor(main);
    windows.schoolInfo = createSchoolInfo(main);
    windows.settings = createSettings(main);
    windows.memberEditor = createMemberEditor(main);
    windows.memberNote = createMemberNote(main);
    windows.repair = createRepair(main);
    windows.backup = createBackup(main);
    // On a server both work on the server's database (pg_dump, VACUUM) rather than files.
    windows.repair->setServerStore(chosenStore());
    windows.backup->setServerStore(chosenStore());
    return windows;
}

BookEditor *StartupWindows::createBookEditor(MainWindow &main)
{
    return new BookEditor(main.data().query1(), &main);
}

SchoolInfoWindow *StartupWindows::createSchoolInfo(MainWindow &main)
{
    return new SchoolInfoWindow(&main);
}

SettingsWindow *StartupWindows::createSettings(MainWindow &main)
{
    auto *settings = new SettingsWindow(main.dataFolder(), &main);
    settings->createFileIfMissing();
    // The students' catalogue runs with the program when the teacher has turned it on.
    settings->catalogueTab()->startIfOn();
    return settings;
}

MemberEditor *StartupWindows::createMemberEditor(MainWindow &main)
{
    return new MemberEditor(main.data().qUye(), &main);
}

MemberNoteWindow *StartupWindows::createMemberNote(MainWindow &main)
{
    return new MemberNoteWindow(main.data().qUye(), &main);
}

RepairWindow *StartupWindows::createRepair(MainWindow &main)
{
    return new RepairWindow(main.dataFolder(), &main);
}

BackupWindow *StartupWindows::createBackup(MainWindow &main)
{
    return new BackupWindow(main.dataFolder(), &main);
}

} // namespace belvira
