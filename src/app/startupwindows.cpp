#include "startupwindows.h"

#include "mainwindow.h"

#include <QDialog>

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

QDialog *StartupWindows::createBookEditor(MainWindow &main)
{
    return createShell(main, u"TForm2"_s, u"Kayıt Ekle / Düzenle"_s);
}

QDialog *StartupWindows::createSchoolInfo(MainWindow &main)
{
    return createShell(main, u"TForm3"_s, u"Okul / Sınıf Bilgileri"_s);
}

QDialog *StartupWindows::createSettings(MainWindow &main)
{
    return createShell(main, u"TAyarFrm"_s, u"Genel Ayarlar"_s);
}

QDialog *StartupWindows::createMemberEditor(MainWindow &main)
{
    return createShell(main, u"TForm5"_s, u"Üye Ekle / Düzenle"_s);
}

QDialog *StartupWindows::createMemberNote(MainWindow &main)
{
    return createShell(main, u"TForm6"_s, u" Üye Hakkında Görüşler"_s);
}

QDialog *StartupWindows::createRepair(MainWindow &main)
{
    return createShell(main, u"TFrmTamir"_s, u"Veritabanı Bakım ve Onarımı"_s);
}

QDialog *StartupWindows::createBackup(MainWindow &main)
{
    return createShell(main, u"TFrmYedek"_s, u" Veritabanı Yedekleme Sihirbazı"_s);
}

QDialog *StartupWindows::createShell(MainWindow &main, const QString &name, const QString &caption)
{
    auto dialog = new QDialog(&main);
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->resize(420, 300);
    return dialog;
}

} // namespace belvira
