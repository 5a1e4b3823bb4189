/*
 * Tests for the settings-file class and its single-byte Windows-1254 code page helpers.
 * encodeCp1254 and decodeCp1254 map between text and one byte per character, with '?' for
 * characters the code page lacks. IniFile reads a file that is in the code page or in UTF-8, with
 * or without a byte-order mark, and with CRLF or bare LF lines. It keeps sections and keys in file
 * order. save writes the code page with CRLF and a blank line between sections. Each test writes
 * raw bytes to a fresh file, opens it with IniFile, and then compares the values read or the exact
 * bytes saved. Failed saves, quoted values, key removal and file modes are covered as well.
 */
#include "cp1254.h"
#include "fullfilesystem.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace belvira;

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Checks that every byte was written, so a short write fails the test instead of leaving a
// truncated fixture.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole test object, and each test gets its own file inside
    // it.
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The static counter gives every init call a new name (f1.ini, f2.ini, …), so no test
        // reads a file left by an earlier one.
        static int serial = 0;
        m_path = m_dir.filePath(u"f%1.ini"_qs.arg(++serial));
    }

    void turkishLettersMapToTheirCodePageBytes_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("byte");
        // Each row pairs a letter with its single code-page byte, and the test checks the mapping
        // both ways.
        QTest::newRow("Ç") << u"Ç"_qs << 0xC7;
        QTest::newRow("ç") << u"ç"_qs << 0xE7;
        QTest::newRow("Ğ") << u"Ğ"_qs << 0xD0;
        QTest::newRow("ğ") << u"ğ"_qs << 0xF0;
        QTest::newRow("İ") << u"İ"_qs << 0xDD;
        QTest::newRow("ı") << u"ı"_qs << 0xFD;
        QTest::newRow("Ö") << u"Ö"_qs << 0xD6;
        QTest::newRow("ö") << u"ö"_qs << 0xF6;
        QTest::newRow("Ş") << u"Ş"_qs << 0xDE;
        QTest::newRow("ş") << u"ş"_qs << 0xFE;
        QTest::newRow("Ü") << u"Ü"_qs << 0xDC;
        QTest::newRow("ü") << u"ü"_qs << 0xFC;
        QTest::newRow("euro sign") << u"€"_qs << 0x80;
        QTest::newRow("left double quote") << u"“"_qs << 0x93;
    }
    void turkishLettersMapToTheirCodePageBytes()
    {
        QFETCH(QString, letter);
        QFETCH(int, byte);
        // char(byte) keeps the bit pattern even where char is signed for values above 127.
        QCOMPARE(encodeCp1254(letter), QByteArray(1, char(byte)));
        QCOMPARE(decodeCp1254(QByteArray(1, char(byte))), letter);
    }

    void everyByteSurvivesDecodeAndEncode()
    {
        QByteArray all;
        // All 256 byte values must decode to exactly 256 characters, one per byte. Whatever each
        // byte decodes to must encode back to that same byte.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeCp1254(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(encodeCp1254(text), all);
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks()
    {
        // Cyrillic Ж, a letter outside the basic plane (one '?'), then a plain letter.
        QCOMPARE(encodeCp1254(u"Ж\U0001D11Ea"_qs), QByteArray("??a"));
    }

    void readsAWindowsFileByteForByte()
    {
        // The section name is split into separate literals because a hex escape would otherwise
        // swallow the following hex digit 'c'.
        writeBytes(m_path,
            "[Kisitlama]\r\nS\xFCre=30\r\n\r\n[Yaz\xFD"
            "c\xFD"
            "Ayar]\r\nFormat=1\r\n"
            "\r\n[Listeler]\r\n1=\xDD\xFEte \xC7ocuklar\xFDn Kitaplar\xFD\r\n");
        const IniFile ini(m_path);
        // Sections are listed in the order they appear in the file.
        QCOMPARE(
            ini.sections(), QStringList({ u"Kisitlama"_qs, u"YazıcıAyar"_qs, u"Listeler"_qs }));
        QCOMPARE(ini.readString(u"Kisitlama"_qs, u"Süre"_qs, u"15"_qs), u"30"_qs);
        QCOMPARE(ini.readBool(u"YazıcıAyar"_qs, u"Format"_qs, false), true);
        QCOMPARE(
            ini.readString(u"Listeler"_qs, u"1"_qs, QString()), u"İşte Çocukların Kitapları"_qs);
    }

    void readsAFileWithBareLineFeeds()
    {
        // Bare LF line ends are split into lines just like CRLF ones.
        writeBytes(m_path, "[Tablo]\n1=0\n2=1\n");
        const IniFile ini(m_path);
        QCOMPARE(ini.readBool(u"Tablo"_qs, u"1"_qs, true), false);
        QCOMPARE(ini.readBool(u"Tablo"_qs, u"2"_qs, false), true);
    }

    void writesCodePageBytesWithWindowsLineEnds()
    {
        IniFile ini(m_path);
        // The file does not exist yet, so save creates it. Sections are written in the order first
        // written, one blank line separates sections but none follows the last, and integers are
        // written in signed decimal.
        ini.writeString(u"Kisitlama"_qs, u"Süre"_qs, u"21"_qs);
        ini.writeBool(u"YazıcıAyar"_qs, u"Format"_qs, true);
        ini.writeString(u"Listeler"_qs, u"1"_qs, u"Öğrenci Şükrü"_qs);
        ini.writeInteger(u"GridAyar"_qs, u"0"_qs, -12);
        QVERIFY2(ini.save(), qPrintable(ini.errorString()));
        QCOMPARE(readBytes(m_path),
            QByteArray("[Kisitlama]\r\nS\xFCre=21\r\n\r\n"
                       "[Yaz\xFD"
                       "c\xFD"
                       "Ayar]\r\nFormat=1\r\n\r\n"
                       "[Listeler]\r\n1=\xD6\xF0renci \xDE\xFCkr\xFC\r\n\r\n"
                       "[GridAyar]\r\n0=-12\r\n"));
    }

    void missingFileReadsAsEmpty()
    {
        // Every read on a missing file returns its default, and neither constructing nor reading
        // creates the file.
        const IniFile ini(m_dir.filePath(u"yok.ini"_qs));
        QVERIFY(ini.sections().isEmpty());
        QVERIFY(!ini.contains(u"Kisitlama"_qs, u"Süre"_qs));
        QCOMPARE(ini.readString(u"Kisitlama"_qs, u"Süre"_qs, u"15"_qs), u"15"_qs);
        QCOMPARE(ini.readInteger(u"GridAyar"_qs, u"3"_qs, 88), 88);
        QCOMPARE(ini.readBool(u"Tablo"_qs, u"1"_qs, true), true);
        QVERIFY(!QFile::exists(m_dir.filePath(u"yok.ini"_qs)));
    }

    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        // The whole value, after trimming blanks, must be a decimal that fits an int. Anything
        // else, such as "12px", "1.5" or 99999999999, yields the default 7.
        QTest::newRow("decimal") << QByteArray("120") << 120;
        QTest::newRow("blanks around") << QByteArray("  42  ") << 42;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("empty") << QByteArray("") << 7;
        QTest::newRow("letters") << QByteArray("abc") << 7;
        QTest::newRow("digits then letters") << QByteArray("12px") << 7;
        QTest::newRow("fraction") << QByteArray("1.5") << 7;
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 7;
    }
    void readInteger()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        writeBytes(m_path, "[GridAyar]\r\n0=" + value + "\r\n");
        const IniFile ini(m_path);
        QCOMPARE(ini.readInteger(u"GridAyar"_qs, u"0"_qs, 7), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // Any number other than 0 reads as true, 0 reads as false, and a non-numeric or empty
        // value falls back to the default. So "true" gives false when the default is false.
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("any non-zero") << QByteArray("2") << false << true;
        QTest::newRow("negative") << QByteArray("-1") << false << true;
        QTest::newRow("word, default true") << QByteArray("true") << true << true;
        QTest::newRow("word, default false") << QByteArray("true") << false << false;
        QTest::newRow("empty, default true") << QByteArray("") << true << true;
        QTest::newRow("empty, default false") << QByteArray("") << false << false;
    }
    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        writeBytes(m_path, "[Tablo]\r\n1=" + value + "\r\n");
        const IniFile ini(m_path);
        QCOMPARE(ini.readBool(u"Tablo"_qs, u"1"_qs, defaultValue), expected);
    }

    void rewriteKeepsOtherKeysAndTheirOrder()
    {
        // B comes before A in the file. A changed key keeps its place, a new key goes to the end
        // of its section, and section order is kept.
        writeBytes(m_path, "[B]\r\nx=1\r\ny=2\r\n[A]\r\nz=3\r\n");
        IniFile ini(m_path);
        ini.writeString(u"A"_qs, u"new"_qs, u"4"_qs);
        ini.writeString(u"B"_qs, u"x"_qs, u"9"_qs);
        QVERIFY(ini.save());
        const IniFile again(m_path);
        QCOMPARE(again.sections(), QStringList({ u"B"_qs, u"A"_qs }));
        QCOMPARE(again.keys(u"B"_qs), QStringList({ u"x"_qs, u"y"_qs }));
        QCOMPARE(again.keys(u"A"_qs), QStringList({ u"z"_qs, u"new"_qs }));
        QCOMPARE(again.readString(u"B"_qs, u"x"_qs, {}), u"9"_qs);
        QCOMPARE(again.readString(u"B"_qs, u"y"_qs, {}), u"2"_qs);
    }

    void aSectionHeaderWithoutItsBracketIsNotReadAcrossTheLineBreak()
    {
        // Found by the fuzzer: "[Posta" read on as a name over the next lines, and the file
        // read back differently once saved. Its keys are unreadable; the others stand.
        writeBytes(m_path, "[Tablo]\r\n1=0\r\n[Posta#\r\nSunucu=x\r\n[Liste]\r\n2=1\r\n");
        IniFile ini(m_path);
        QCOMPARE(ini.sections(), QStringList({ u"Tablo"_qs, u"Liste"_qs }));
        QCOMPARE(ini.readBool(u"Tablo"_qs, u"1"_qs, true), false);
        QCOMPARE(ini.readBool(u"Liste"_qs, u"2"_qs, false), true);
        // After a save and reload, the sections match the first reading, so the dropped header
        // does not reappear.
        QVERIFY(ini.save());
        const IniFile again(m_path);
        QCOMPARE(again.sections(), ini.sections());
        QCOMPARE(again.readBool(u"Liste"_qs, u"2"_qs, false), true);
    }

    void aValueStaysOnOneLine()
    {
        IniFile ini(m_path);
        // CRLF and LF inside a value each become one blank ("bir\r\niki\nüç" gives "bir iki üç"),
        // so the next key still starts its own line after reload.
        ini.writeString(u"S"_qs, u"k"_qs, u"bir\r\niki\nüç"_qs);
        ini.writeString(u"S"_qs, u"next"_qs, u"1"_qs);
        QVERIFY(ini.save());
        const IniFile again(m_path);
        QCOMPARE(again.readString(u"S"_qs, u"k"_qs, {}), u"bir iki üç"_qs);
        QCOMPARE(again.readString(u"S"_qs, u"next"_qs, {}), u"1"_qs);
    }

    void aQuotedStringKeepsItsBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        // Quotes are added only where needed. Plain text and empty text are written bare. Leading
        // or trailing blanks, or text that is itself quoted, are wrapped in one outer pair that
        // reading strips. A lone quote is written bare and read back unchanged.
        QTest::newRow("plain") << u"Okul Kütüphanesi"_qs << QByteArray("k=Okul K\xfct\xfcphanesi");
        QTest::newRow("empty") << QString() << QByteArray("k=");
        QTest::newRow("leading blanks") << u"  girintili"_qs << QByteArray("k=\"  girintili\"");
        QTest::newRow("trailing blank") << u"parola "_qs << QByteArray("k=\"parola \"");
        QTest::newRow("itself in quotes")
            << u"\"alıntı\""_qs << QByteArray("k=\"\"al\xfdnt\xfd\"\"");
        QTest::newRow("one quote") << u"\""_qs << QByteArray("k=\"");
    }
    void aQuotedStringKeepsItsBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        IniFile ini(m_path);
        ini.writeQuotedString(u"S"_qs, u"k"_qs, text);
        QVERIFY(ini.save());
        const QByteArray file = readBytes(m_path);
        QVERIFY2(file.contains(QByteArray(line + "\r\n")), file.constData());
        const IniFile again(m_path);
        // The default "yok" would come back only if the key were not found.
        QCOMPARE(again.readQuotedString(u"S"_qs, u"k"_qs, u"yok"_qs), text);
    }

    void aQuotedStringThatIsMissingGivesTheDefaultAsItIs()
    {
        writeBytes(m_path, "[S]\r\nother=1\r\n");
        const IniFile ini(m_path);
        // A missing key returns the default untouched, with no quote stripping applied to it.
        QCOMPARE(
            ini.readQuotedString(u"S"_qs, u"k"_qs, u"\" varsayılan \""_qs), u"\" varsayılan \""_qs);
        QCOMPARE(ini.readQuotedString(u"T"_qs, u"k"_qs, QString()), QString());
    }

    void failedSaveIsReported()
    {
        // A folder standing where the file should be cannot be replaced by a file.
        QVERIFY(QDir(m_dir.path()).mkpath(m_path));
        // save must fail and set errorString, and the folder must be left in place.
        IniFile ini(m_path);
        ini.writeString(u"Kisitlama"_qs, u"Süre"_qs, u"15"_qs);
        QVERIFY(!ini.save());
        QVERIFY(!ini.errorString().isEmpty());
        QVERIFY(QFileInfo(m_path).isDir());
    }

    void aFullDiskKeepsTheOldFile()
    {
        const QByteArray old = "[GridAyar]\r\n0=80\r\n[Ayarlar]\r\nKurum=Ye\xfeilvadi\r\n";
        // The callback writes the old settings file into the folder it is handed, before the test
        // opens it.
        test::FullFileSystem full(
            [&](const QString &folder) { writeBytes(folder + "/Belvira.ini", old); });
        const QString path = full.folder() + "/Belvira.ini";
        IniFile ini(path);
        QCOMPARE(ini.readString("Ayarlar", "Kurum", {}), u"Yeşilvadi"_qs);
        // A 3000-character value makes the new content larger than the old.
        ini.writeString("Ayarlar", "Sinif", QString(3000, 'x'));
        // full.how() is printed if the save unexpectedly succeeds.
        QVERIFY2(!ini.save(), qPrintable(full.how()));
        QVERIFY(!ini.errorString().isEmpty());
        // After the failed save, the file on disk still holds exactly the old bytes.
        QCOMPARE(readBytes(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(full.folder()).entryList({ "Belvira.ini*" }, QDir::Files | QDir::Hidden),
            QStringList { "Belvira.ini" });
    }

    void aUtf8FileIsReadAsUtf8AndWrittenBackInTheCodePage_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The same settings as UTF-8 bytes. The rows add a byte-order mark or turn CRLF into LF,
        // and each row must read the same.
        const QByteArray text = "[Kisitlama]\r\nS\xc3\xbcre=21\r\n[Ayarlar]\r\n"
                                "Kurum=\xc5\x9e"
                                "ehit \xc3\x96\xc4\x9fretmen \xc4\xb0lk\xc3\xb6\xc4\x9fretim\r\n";
        QTest::newRow("UTF-8") << text;
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xef\xbb\xbf") + text;
        QByteArray bareLineFeeds = text;
        bareLineFeeds.replace("\r\n", "\n");
        QTest::newRow("UTF-8, Linux line ends") << bareLineFeeds;
    }

    void aUtf8FileIsReadAsUtf8AndWrittenBackInTheCodePage()
    {
        QFETCH(QByteArray, file);
        writeBytes(m_path, file);
        IniFile ini(m_path);
        QCOMPARE(ini.sections(), QStringList({ u"Kisitlama"_qs, u"Ayarlar"_qs }));
        QCOMPARE(ini.readInteger(u"Kisitlama"_qs, u"Süre"_qs, 15), 21);
        QCOMPARE(ini.readString(u"Ayarlar"_qs, u"Kurum"_qs, {}), u"Şehit Öğretmen İlköğretim"_qs);
        ini.writeInteger(u"Kisitlama"_qs, u"Süre"_qs, 30);
        QVERIFY(ini.save());
        // Writing back uses the code page and CRLF, inserts the blank line between sections, and
        // drops the byte-order mark.
        QCOMPARE(readBytes(m_path),
            QByteArray("[Kisitlama]\r\nS\xfcre=30\r\n\r\n[Ayarlar]\r\n"
                       "Kurum=\xde"
                       "ehit \xd6\xf0retmen \xddlk\xf6\xf0retim\r\n"));
    }

    void aCodePageFileIsWrittenBackByteForByte()
    {
        // This file is already in the exact form save produces, so rewriting a value with itself
        // must reproduce it byte for byte.
        const QByteArray file
            = "[Kisitlama]\r\nS\xfcre=15\r\n\r\n[Yazdir]\r\nDirekYazdir=0\r\n\r\n"
              "[Basliklar]\r\n1=Belvira Kitap Listesi\r\n3=\xdcyelerdeki Kitap Litesi\r\n";
        writeBytes(m_path, file);
        IniFile ini(m_path);
        ini.writeString(u"Basliklar"_qs, u"3"_qs, ini.readString(u"Basliklar"_qs, u"3"_qs, {}));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(m_path), file);
    }

    void removeKeyTakesOutOneKey()
    {
        writeBytes(
            m_path, "[Posta.Bir]\r\nSatirlar=1\r\nMensagem1=a\r\nMensagem2=b\r\n[Son]\r\nx=1\r\n");
        IniFile ini(m_path);
        ini.removeKey(u"Posta.Bir"_qs, u"Mensagem2"_qs);
        // Removing a key or section that does not exist leaves the file as it was.
        ini.removeKey(u"Posta.Bir"_qs, u"Yok"_qs); // not there: nothing happens
        ini.removeKey(u"Yok"_qs, u"x"_qs);
        QVERIFY(!ini.contains(u"Posta.Bir"_qs, u"Mensagem2"_qs));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(m_path),
            QByteArray("[Posta.Bir]\r\nSatirlar=1\r\nMensagem1=a\r\n\r\n[Son]\r\nx=1\r\n"));
        // The last key of a section goes; the section stays, and so does its place.
        IniFile again(m_path);
        again.removeKey(u"Son"_qs, u"x"_qs);
        QVERIFY(again.save());
        // Fresh IniFile objects reread the saved file rather than the edited one.
        QCOMPARE(IniFile(m_path).sections(), QStringList({ u"Posta.Bir"_qs, u"Son"_qs }));
        QVERIFY(!IniFile(m_path).contains(u"Son"_qs, u"x"_qs));
    }

    void ownerOnlyFilesAreReadableByTheOwnerAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("mode");
        // Owner-only saving gives 0600 whether the file is new or was 0644 before. Otherwise a
        // file ends up 0644.
        QTest::newRow("new file, owner only") << false << true << 0600;
        QTest::newRow("a file once readable by all, owner only") << true << true << 0600;
        QTest::newRow("a file readable by all keeps its mode") << true << false << 0644;
        QTest::newRow("new file, ordinary") << false << false << 0644;
    }
    void ownerOnlyFilesAreReadableByTheOwnerAlone()
    {
        QFETCH(bool, existing);
        QFETCH(bool, ownerOnly);
        QFETCH(int, mode);
        // A usual umask, whatever the test runner's is.
        const mode_t oldMask = ::umask(022);
        const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        if (existing) {
            writeBytes(m_path, "[Posta]\r\nSenha=eski\r\n");
            // The existing file is set to 0644 so that every row starts from a known mode.
            QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
        }
        IniFile ini(m_path);
        ini.setOwnerOnly(ownerOnly);
        ini.writeString(u"Posta"_qs, u"Senha"_qs, u"gizli"_qs);
        QVERIFY2(ini.save(), qPrintable(ini.errorString()));
        struct stat info
        {
        };
        QVERIFY(::stat(QFile::encodeName(m_path).constData(), &info) == 0);
        // Masking with 0777 keeps the permission bits and drops the file-type bits of st_mode.
        QCOMPARE(int(info.st_mode & 0777), mode);
        QCOMPARE(IniFile(m_path).readString(u"Posta"_qs, u"Senha"_qs, {}), u"gizli"_qs);
        // Only the file itself is left in the folder.
        QCOMPARE(
            QDir(m_dir.path())
                .entryList({ QFileInfo(m_path).fileName() + u"*"_qs }, QDir::Files | QDir::Hidden),
            QStringList { QFileInfo(m_path).fileName() });
    }

    void charactersTheCodePageCannotHoldAreFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        // The result is empty when every character fits. Otherwise it names the first misfit:
        // printable ones as themselves (the whole emoji, not half a surrogate pair), NUL as "NUL"
        // and tab as "U+0009".
        QTest::newRow("Turkish letters fit") << u"Şişli Çağ Öğüt İı €"_qs << QString();
        QTest::newRow("emoji") << u"Okul 📚 kitap"_qs << u"📚"_qs;
        QTest::newRow("Arabic") << u"Okul مدرسة"_qs << u"م"_qs;
        QTest::newRow("NUL") << u"a"_qs + QChar(0) + u"b"_qs << u"NUL"_qs;
        QTest::newRow("tab") << u"a\tb"_qs << u"U+0009"_qs;
    }

    void charactersTheCodePageCannotHoldAreFound()
    {
        QFETCH(QString, text);
        QFETCH(QString, refused);
        QCOMPARE(firstCharacterNotInCp1254(text), refused);
    }
};

// No GUI is used here, so QTEST_GUILESS_MAIN suffices.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
