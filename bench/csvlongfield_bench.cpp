// A members file whose one field is 8 MiB of "Ş" (the kind a broken export or a hostile file
// gives): the time from opening it in the import window to the window showing its verdict,
// and the time of a press of "İçe Aktar" on it (the rows are checked again there).
#include "benchutil.h"
#include "csvimportwindow.h"
#include "librarydata.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

using namespace belvira;
using namespace belvira::bench;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTemporaryDir dir;
    LibraryData data(dir.path());
    const QString path = dir.filePath(QStringLiteral("uyeler.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("Üye No;Adı Soyadı;Adresi\r\n1;").toUtf8());
        // 8 MiB of text: "Ş" is two bytes in UTF-8.
        file.write(QString(4 * 1024 * 1024, QChar(0x015E)).toUtf8());
        file.write(";Merkez\r\n");
    }
    CsvImportWindow window(data.connection(), ImportTarget::members());
    bool loaded = false;
    const double openMs = timeMs([&] {
        loaded = window.loadFile(path);
        window.show();
        QApplication::processEvents();
    });
    report(QStringLiteral("8 MiB field: open in the import window"), openMs, "ms");
    if (!loaded)
        return 0;
    auto button = window.findChild<QPushButton *>(QStringLiteral("importButton"));
    const double pressMs = timeMs([&] {
        button->click();
        QApplication::processEvents();
    });
    report(QStringLiteral("8 MiB field: a press of İçe Aktar"), pressMs, "ms");
    return 0;
}
