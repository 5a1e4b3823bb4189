#include "startupwindows.h"

#include "bookeditor.h"
#include "librarydata.h"
#include "mainwindow.h"
#include "membereditor.h"
#include "membernotewindow.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    return new SettingsWindow(main.dataFolder(), &main);
}

MemberEditor *StartupWindows::createMemberEditor(MainWindow &main)
{
    return new MemberEditor(main.data().qUye(), &main);
}

MemberNoteWindow *StartupWindows::createMemberNote(MainWindow &main)
{
    return new MemberNoteWindow(main.data().qUye(), &main);
}

QDialog *StartupWindows::createRepair(MainWindow &main)
{
    return createShell(main, u"TFrmTamir"_s, u"Veritabanı Bakım ve Onarımı"_s);
}

QDialog *StartupWindows::createBackup(MainWindow &main)
{
    return createShell(main, u"TFrmYedek"_s, u" Veritabanı Yedekleme Sihirbazı"_s);
}

QString StartupWindows::shellNotice()
{
    return u"Bu işlem Belvira'nın bu sürümünde henüz yapılamıyor."_s;
}

QDialog *StartupWindows::createShell(MainWindow &main, const QString &name, const QString &caption)
{
    // Repair and backup come with a later version: until then the window says so plainly
    // instead of standing empty.
    auto dialog = new QDialog(&main);
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->resize(420, 160);
    auto notice = new QLabel(shellNotice(), dialog);
    notice->setObjectName(u"shellNotice"_s);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    auto close = new QPushButton(u"Kapat"_s, dialog);
    close->setObjectName(u"closeButton"_s);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto layout = new QVBoxLayout(dialog);
    layout->addWidget(notice, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

} // namespace belvira
