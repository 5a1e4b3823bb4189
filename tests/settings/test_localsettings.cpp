/*
 * Checks how LocalSettings loads and saves the main window's column widths, column visibility and
 * four texts through an INI file in a fresh temporary folder. Each test builds settings from
 * designDefaults, then either saves them or writes raw bytes, and inspects the result through
 * IniFile, as raw bytes, or by loading it again. load takes a folder and a fallback LocalSettings,
 * so any key the file lacks or cannot parse is expected to keep the fallback's value. The tests
 * cover key order, CRLF line ends, code page text, visibility flags stored under one-based keys,
 * and a save that fails.
 */
#include "inifile.h"
#include "localsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
// What the main window has before loading: design widths, all columns shown, the school
// information window's initial texts.
LocalSettings designDefaults()
{
    LocalSettings s;
    // Eleven widths, one per column. The GridAyar keys 0 to 10 and the Tablo keys 1 to 11 checked
    // in the save test follow from this count.
    s.columnWidths = { 50, 300, 200, 200, 60, 60, 60, 40, 120, 120, 40 };
    s.columnVisible.fill(true);
    s.className = u"8 / B"_qs;
    s.schoolName = u"Yeşilvadi İlköğretim Okulu"_qs;
    s.principal = u"Selin ORMANCI"_qs;
    // The librarian starts empty, so saving must still write an Ofis key, with an empty value.
    s.librarian = QString();
    return s;
}

// Compares the six fields designDefaults sets, one by one, so the tests rely on no equality
// operator of LocalSettings.
bool sameSettings(const LocalSettings &a, const LocalSettings &b)
{
    return a.columnWidths == b.columnWidths && a.columnVisible == b.columnVisible
        && a.className == b.className && a.schoolName == b.schoolName && a.principal == b.principal
        && a.librarian == b.librarian;
}
} // namespace

class TestLocalSettings : public QObject
{
    Q_OBJECT

private:
    // Recreated in init, so each test function starts with an empty folder and no settings file
    // left from the one before.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString filePath() const { return m_dir->filePath(u"Belvira.ini"_qs); }
    // Lets a test hand load a file whose exact bytes it controls, including bad values. A failing
    // QVERIFY here returns only from this helper, but the test is already marked failed.
    void writeFile(const QByteArray &bytes)
    {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void withoutAFileEverythingKeepsItsDefault()
    {
        // No file exists, so load must return the fallback unchanged.
        const LocalSettings loaded = LocalSettings::load(m_dir->path(), designDefaults());
        QVERIFY(sameSettings(loaded, designDefaults()));
        // Loading must not create the file.
        QVERIFY(!QFile::exists(filePath()));
    }

    // The 26 keys are 11 widths, 4 texts and 11 visibility flags, checked in the order IniFile
    // reports them.
    void saveWritesAll26KeysInOrder()
    {
        QVERIFY(designDefaults().save(m_dir->path()));
        const IniFile ini(filePath());
        QCOMPARE(ini.sections(), QStringList({ u"GridAyar"_qs, u"Ayarlar"_qs, u"Tablo"_qs }));
        QCOMPARE(ini.keys(u"GridAyar"_qs),
            QStringList({ u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs,
                u"8"_qs, u"9"_qs, u"10"_qs }));
        QCOMPARE(ini.keys(u"Ayarlar"_qs),
            QStringList({ u"Sinif"_qs, u"Kurum"_qs, u"Yonetici"_qs, u"Ofis"_qs }));
        QCOMPARE(ini.keys(u"Tablo"_qs),
            QStringList({ u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs,
                u"9"_qs, u"10"_qs, u"11"_qs }));
        QCOMPARE(ini.readString(u"Ayarlar"_qs, u"Kurum"_qs, {}), u"Yeşilvadi İlköğretim Okulu"_qs);
        // The fallback "x" does not come back, which proves the empty librarian is stored as a
        // present key with an empty value.
        QCOMPARE(ini.readString(u"Ayarlar"_qs, u"Ofis"_qs, u"x"_qs), QString());
    }

    void theFileHoldsCodePageBytes()
    {
        LocalSettings s = designDefaults();
        s.schoolName = u"Şehit Öğretmen İ.O."_qs;
        QVERIFY(s.save(m_dir->path()));
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Lines end in CRLF, and widths are written as bare numbers with no spaces around the
        // equals sign.
        QVERIFY(bytes.startsWith("[GridAyar]\r\n0=50\r\n1=300\r\n"));
        // The school name's non-ASCII letters are stored as the code page bytes listed here, not
        // as UTF-8.
        QVERIFY(bytes.contains("\r\nKurum=\xDE"
                               "ehit \xD6\xF0retmen \xDD.O.\r\n"));
        // The visibility section comes last. With all columns shown, every flag is 1.
        QVERIFY(bytes.endsWith("\r\n[Tablo]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n5=1\r\n6=1\r\n7=1\r\n"
                               "8=1\r\n9=1\r\n10=1\r\n11=1\r\n"));
    }

    void savedValuesComeBack()
    {
        LocalSettings s = designDefaults();
        // Changes one width, two flags and two texts. The load below uses the untouched defaults
        // as its fallback, so a match can only come from the file.
        s.columnWidths[3] = 30; // narrowed by the user
        s.columnVisible[4] = false;
        s.columnVisible[8] = false;
        s.className = u"5 / A"_qs;
        s.librarian = u"Ayşe Işık"_qs;
        QVERIFY(s.save(m_dir->path()));

        const LocalSettings loaded = LocalSettings::load(m_dir->path(), designDefaults());
        QVERIFY(sameSettings(loaded, s));
    }

    void hiddenColumnsAreWrittenAsZeroUnderIndexPlusOne()
    {
        LocalSettings s = designDefaults();
        s.columnVisible[4] = false; // "Türü"
        s.columnVisible[8] = false; // "Fiyatı"
        QVERIFY(s.save(m_dir->path()));
        const IniFile ini(filePath());
        for (int key = 1; key <= 11; ++key) {
            // Column index 4 is stored under key 5 and index 8 under key 9; every other key stays
            // 1.
            const QString expected = (key == 5 || key == 9) ? u"0"_qs : u"1"_qs;
            QCOMPARE(ini.readString(u"Tablo"_qs, QString::number(key), {}), expected);
        }
    }

    void invalidValuesReadAsTheirDefaults_data()
    {
        // Each row writes one key and gives the zero-based column it affects, with the width and
        // visibility expected after loading. Column 2 defaults to 200 and column 10 to 40, so rows
        // expecting those values show that the bad entry was ignored.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("visible");
        QTest::newRow("width valid") << QByteArray("[GridAyar]\r\n2=77\r\n") << 2 << 77 << true;
        QTest::newRow("width letters")
            << QByteArray("[GridAyar]\r\n2=geniş\r\n") << 2 << 200 << true;
        QTest::newRow("width empty") << QByteArray("[GridAyar]\r\n2=\r\n") << 2 << 200 << true;
        // A two-digit width key must map to column 10.
        QTest::newRow("width 10 key") << QByteArray("[GridAyar]\r\n10=65\r\n") << 10 << 65 << true;
        // Tablo key 3 maps to column 2, the same one-based offset that saving uses.
        QTest::newRow("hidden") << QByteArray("[Tablo]\r\n3=0\r\n") << 2 << 200 << false;
        // Only 0 hides a column; any other number, 5 here, leaves it shown.
        QTest::newRow("non-zero is shown") << QByteArray("[Tablo]\r\n3=5\r\n") << 2 << 200 << true;
        // A non-numeric flag is ignored, and the column keeps its default of shown.
        QTest::newRow("visibility word")
            << QByteArray("[Tablo]\r\n3=hayır\r\n") << 2 << 200 << true;
        // Key 11 is the last visibility key and maps to column 10, the upper end of the offset.
        QTest::newRow("last column hidden")
            << QByteArray("[Tablo]\r\n11=0\r\n") << 10 << 40 << false;
    }
    void invalidValuesReadAsTheirDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(bool, visible);
        writeFile(file);
        const LocalSettings loaded = LocalSettings::load(m_dir->path(), designDefaults());
        QCOMPARE(loaded.columnWidths[column], width);
        QCOMPARE(loaded.columnVisible[column], visible);
        // Nothing else moved.
        for (int c = 0; c < LocalSettings::ColumnCount; ++c) {
            // Only the column named in the row may differ from the defaults.
            if (c == column)
                continue;
            QCOMPARE(loaded.columnWidths[c], designDefaults().columnWidths[c]);
            QCOMPARE(loaded.columnVisible[c], true);
        }
    }

    void aMissingTextKeepsItsDefaultAndAnEmptyOneIsKept()
    {
        // The empty Kurum value replaces the default with an empty string. The absent Sinif key
        // leaves the fallback's class name in place.
        writeFile("[Ayarlar]\r\nKurum=\r\nYonetici=Ali Veli\r\n");
        const LocalSettings loaded = LocalSettings::load(m_dir->path(), designDefaults());
        QCOMPARE(loaded.schoolName, QString());
        QCOMPARE(loaded.principal, u"Ali Veli"_qs);
        QCOMPARE(loaded.className, u"8 / B"_qs);
    }

    void anUnwritableFileIsReported()
    {
        // A directory at the file's path makes writing fail, so save must return false and fill
        // the optional error string.
        QVERIFY(QDir().mkpath(filePath())); // a folder where the file should be
        QString error;
        QVERIFY(!designDefaults().save(m_dir->path(), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalSettings)
#include "test_localsettings.moc"
