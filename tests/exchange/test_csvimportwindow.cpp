// The import window: what it shows of a file, the question before importing only the good
// rows ("Hayır" by default), the mapping, the list read again afterwards, files refused as a
// whole and rows the reader could not take.
#include "csvimportwindow.h"
#include "librarydata.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
struct Setup
{
    // The store is built from the directory, and the dialogs from both. The window comes last, so
    // the scripted dialogs exist for the window's whole life.
    QTemporaryDir dir;
    LibraryData data { dir.path() };
    test::ScriptedDialogs dialogs;
    CsvImportWindow window { data.connection(), ImportTarget::members() };
    // Counts calls of the after-import callback; `loaded` records whether `loadFile` accepted the
    // file.
    int refreshed = 0;
    bool loaded = false;

    explicit Setup(const QByteArray &file)
    {
        // Member 7 makes kFile's third line a duplicate. qUye is opened before the import, so the
        // refresh check can see whether the shared query was read again.
        data.connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Yedi')");
        data.qUye().open();
        // The file is written under a known name, which refusal messages quote.
        QFile f(dir.filePath("uyeler.csv"));
        f.open(QIODevice::WriteOnly);
        f.write(file);
        f.close();
        // Set before `loadFile` so an import from this window always refreshes qUye.
        window.setAfterImport([this] {
            ++refreshed;
            data.qUye().refresh();
        });
        loaded = window.loadFile(f.fileName());
        // A refused file leaves the window hidden.
        if (loaded)
            window.show();
    }
    template<typename T>
    T *find(const QString &name)
    {
        T *child = window.findChild<T *>(name);
        // Stops with the widget's name instead of failing later on a null pointer.
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    QStringList errorLines()
    {
        QStringList out;
        auto list = find<QListWidget>("errorList");
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Member 7 is always present, so an untouched store counts 1.
    int storedCount() { return data.connection().scalar("SELECT COUNT(*) FROM Uyeler").toInt(); }
};

const QByteArray kFile = QString("Üye No;Adı Soyadı;Adresi\n"
                                 "1;Ayşe Işık;Çarşı\n"
                                 "7;Zaten Var;\n"
                                 "2;Ömer Ünal;Köy\n")
                             .toUtf8();
} // namespace

class TestCsvImportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsHowTheFileIsRead()
    {
        Setup s(kFile);
        QCOMPARE(s.window.objectName(), QString("CsvImportWindow"));
        QCOMPARE(s.find<QComboBox>("encodingBox")->currentText(), QString("UTF-8"));
        QCOMPARE(s.find<QComboBox>("separatorBox")->currentText(), QString("Noktalı virgül (;)"));
        QVERIFY(s.find<QCheckBox>("headerCheck")->isChecked());
        QCOMPARE(s.find<QComboBox>("map_UyeAdi")->currentText(), QString("Adı Soyadı"));
        QCOMPARE(s.find<QComboBox>("map_UyeAciklama")->currentText(), QString("(aktarılmaz)"));
        auto preview = s.find<QTableWidget>("previewTable");
        // The preview lists every data row, the bad one included. Column 0 holds the file line and
        // column 2 the name.
        QCOMPARE(preview->rowCount(), 3);
        QCOMPARE(preview->item(0, 0)->text(), QString("2")); // the file's line
        QCOMPARE(preview->item(0, 2)->text(), QString("Ayşe Işık"));
        QCOMPARE(s.errorLines(), QStringList { "Satır 3: 'Üye No' 7 kayıtlarda zaten var" });
        QCOMPARE(s.find<QLabel>("summaryLabel")->text(),
            QString("2 satır aktarılmaya hazır, 1 satırda hata var."));
        // Fits a 1024 × 768 screen.
        QVERIFY(s.window.width() <= 1024 && s.window.height() <= 740);
    }

    void goodRowsOnlyAfterTheUserAgrees_data()
    {
        // With answer 0, nothing is scripted and the question's default button, Hayır, is taken.
        // Only Evet stores the two good rows: 1 + 2 = 3.
        QTest::addColumn<int>("answer"); // 0: Enter, the default button
        QTest::addColumn<int>("stored");
        QTest::newRow("Enter") << 0 << 1;
        QTest::newRow("Hayır") << int(QMessageBox::No) << 1;
        QTest::newRow("Evet") << int(QMessageBox::Yes) << 3;
    }
    void goodRowsOnlyAfterTheUserAgrees()
    {
        QFETCH(int, answer);
        QFETCH(int, stored);
        Setup s(kFile);
        if (answer)
            s.dialogs.answer(QMessageBox::StandardButton(answer));
        QTest::mouseClick(s.find<QPushButton>("importButton"), Qt::LeftButton);
        // The first dialog shown is the question.
        const auto question = s.dialogs.shown().first();
        QCOMPARE(question.text,
            QString("1 satırda hata var; bu satırlar aktarılmayacak.\n"
                    "Yalnızca hatasız 2 satır aktarılsın mı?"));
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(s.storedCount(), stored);
        // After an import the window closes and the callback runs once. So `recordCount()` on the
        // shared query counts the new rows.
        const bool imported = stored > 1;
        QCOMPARE(s.window.isVisible(), !imported);
        QCOMPARE(s.refreshed, imported ? 1 : 0);
        QCOMPARE(s.data.qUye().recordCount(), stored); // the shared query was read again
        if (imported)
            QCOMPARE(s.dialogs.lastText(), QString("2 kayıt aktarıldı."));
    }

    void changedMappingAndSeparatorAreUsed()
    {
        Setup s(QString("1,Ayşe,Çarşı\n2,Ömer,Köy\n").toUtf8());
        QCOMPARE(s.find<QComboBox>("separatorBox")->currentText(), QString("Virgül (,)"));
        // "1" is data, not a label, so no header is assumed. The third file column, shown as "3.
        // sütun", feeds the address.
        QVERIFY(!s.find<QCheckBox>("headerCheck")->isChecked());
        QCOMPARE(s.find<QComboBox>("map_UyeAdres")->currentText(), QString("3. sütun"));
        // In each mapping box, index 0 is "(aktarılmaz)" and index k is file column k. Index 3
        // thus sends "Köy" into the note.
        s.find<QComboBox>("map_UyeAdres")->setCurrentIndex(0); // (aktarılmaz)
        s.find<QComboBox>("map_UyeAciklama")->setCurrentIndex(3);
        // The preview follows the mapping at once. Column 3 is the address and column 4 the note.
        QCOMPARE(s.find<QTableWidget>("previewTable")->item(1, 3)->text(), QString());
        QCOMPARE(s.find<QTableWidget>("previewTable")->item(1, 4)->text(), QString("Köy"));
        QTest::mouseClick(s.find<QPushButton>("importButton"), Qt::LeftButton);
        // With no bad rows, no question is asked; only the count is reported.
        QCOMPARE(s.dialogs.texts(), QStringList { "2 kayıt aktarıldı." });
        QSqlQuery q
            = s.data.connection().query("SELECT UyeAdres, UyeAciklama FROM Uyeler WHERE UyeNo = 2");
        QVERIFY(q.next());
        // A field left unmapped is stored as NULL, not as an empty string.
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toString(), QString("Köy"));

        // Read with the wrong separator, every line is one bad member number.
        Setup t(QString("1,Ayşe\n").toUtf8());
        // Index 0 is not the comma that was detected, so "1,Ayşe" stays one field, read as the
        // member number.
        t.find<QComboBox>("separatorBox")->setCurrentIndex(0);
        QCOMPARE(
            t.errorLines(), QStringList { "Satır 1: 'Üye No' bir tam sayı olmalı: \"1,Ayşe\"" });
        // With no good row, the import button is disabled.
        QVERIFY(!t.find<QPushButton>("importButton")->isEnabled());
    }

    void refusedFileIsToldAndNotOffered_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason"); // the message's second line begins so
        // The bytes are computed, not random, so they are the same on every run.
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 256);
        QTest::newRow("binary") << noise << "Dosya bir metin dosyası değil";
        QTest::newRow("empty") << QByteArray() << "Dosya boş: içinde aktarılacak satır yok.";
        QTest::newRow("header alone") << QString("Üye No;Adı Soyadı\r\n").toUtf8()
                                      << "Dosyada başlık satırından başka satır yok";
        QTest::newRow("unknown header")
            << QString("Kod;Başlık;Müellif\n1;Ali;Veli\n").toUtf8()
            << "Dosyanın ilk satırındaki başlıklarda 'Üye No' sütunu yok";
    }
    void refusedFileIsToldAndNotOffered()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        Setup s(file);
        QVERIFY(!s.loaded);
        // A refused file gives exactly one critical dialog, with no question after it.
        QCOMPARE(s.dialogs.shown().size(), 1);
        QCOMPARE(s.dialogs.shown().first().icon, Dialogs::Icon::Critical);
        const QStringList lines = s.dialogs.lastText().split('\n');
        // The first line quotes the path in native form.
        QCOMPARE(lines.first(),
            "\"" + QDir::toNativeSeparators(s.dir.filePath("uyeler.csv")) + "\" içe aktarılamaz.");
        QVERIFY2(lines.value(1).startsWith(reason), qPrintable(lines.value(1)));
        // Nothing is offered in the preview and nothing is written: member 7 alone remains.
        QCOMPARE(s.find<QTableWidget>("previewTable")->rowCount(), 0);
        QCOMPARE(s.storedCount(), 1);
    }

    void badRowsAreListedAndLongFieldsCut()
    {
        const QByteArray file = QString("Üye No;Adı Soyadı;Adresi;Uyarı Notu\n"
                                        "1;Ayşe Işık;Çarşı;\n"
                                        "712;Ali;Veli;Merkez;Fazla sütun\n"
                                        "40;Deniz Ak;Merkez;\"Kitabı yırttı\n"
                                        "41;Ömer Ünal;Köy;\n"
                                        "42;")
                                    .toUtf8()
            + QString(4 * 1024 * 1024, QChar(0x015E)).toUtf8() + ";Merkez;\n";
        Setup s(file);
        QVERIFY(s.loaded);
        QCOMPARE(s.errorLines(),
            (QStringList { "Satır 3: bu satırda 5 alan var, başlıkta 4 sütun var",
                "Satır 4: bu satırda açılan tırnak (\") dosyanın sonuna kadar kapanmıyor",
                "Satır 6: 'Adı Soyadı' en çok 30 karakter olabilir (4194304 karakter)" }));
        QCOMPARE(s.find<QLabel>("summaryLabel")->text(),
            QString("2 satır aktarılmaya hazır, 3 satırda hata var."));
        // The preview shows the rows read; a long field is cut, not laid out whole.
        auto preview = s.find<QTableWidget>("previewTable");
        QStringList lines;
        for (int r = 0; r < preview->rowCount(); ++r)
            lines.append(preview->item(r, 0)->text());
        QCOMPARE(lines, (QStringList { "2", "3", "5", "6" }));
        // The name is cut to 100 characters plus "…".
        QCOMPARE(preview->item(3, 2)->text(), QString(100, QChar(0x015E)) + "…");
        s.dialogs.answer(QMessageBox::Yes);
        QTest::mouseClick(s.find<QPushButton>("importButton"), Qt::LeftButton);
        // Members 1 and 41 join member 7.
        QCOMPARE(s.storedCount(), 3);
    }

    void aFileWithoutRowsSaysSo()
    {
        Setup s(QString("1;Ayşe\n").toUtf8());
        QCOMPARE(s.find<QLabel>("summaryLabel")->text(), QString("1 satır aktarılmaya hazır."));
        // Ticking the header box rereads the file: its one row becomes the header, leaving no row
        // and a disabled import button.
        s.find<QCheckBox>("headerCheck")->setChecked(true); // the one row becomes the header
        QCOMPARE(s.find<QLabel>("summaryLabel")->text(), QString("Dosyada aktarılacak satır yok."));
        QVERIFY(!s.find<QPushButton>("importButton")->isEnabled());
    }

    void aFailedImportIsToldAndWritesNothing()
    {
        Setup s(QString("1;Ayşe\n2;Ömer\n").toUtf8());
        // The store refuses the second row: the first must not stay either.
        s.data.connection().exec("CREATE TRIGGER ret BEFORE INSERT ON Uyeler WHEN NEW.UyeNo = 2"
                                 " BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END");
        QTest::mouseClick(s.find<QPushButton>("importButton"), Qt::LeftButton);
        // With no bad rows, no question is asked; the single dialog is the critical failure
        // message.
        QCOMPARE(s.dialogs.shown().size(), 1);
        QVERIFY2(s.dialogs.lastText().startsWith("Kayıtlar aktarılamadı; hiçbir kayıt eklenmedi."),
            qPrintable(s.dialogs.lastText()));
        QCOMPARE(s.dialogs.shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(s.storedCount(), 1); // member 7 alone: member 1 went back with the failure
        // After a failed import the window stays open.
        QVERIFY(s.window.isVisible());
    }
};

QTEST_MAIN(TestCsvImportWindow)
#include "test_csvimportwindow.moc"
