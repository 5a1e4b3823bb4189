// CSV files into the books and members: encodings, separators, quoted fields, bad rows of
// each kind, files refused as a whole; and a list written out (formulas kept from running)
// and read back in.
#include "cp1254.h"
#include "csvformat.h"
#include "csvimport.h"
#include "datasetmodel.h"
#include "librarydata.h"
#include "listexport.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace belvira;

namespace {
const QByteArray kBom("\xEF\xBB\xBF");

/** Every row of a table as "a|b|c" (null as empty), in the order of sql. */
QStringList rows(Connection &db, const QString &sql)
{
    QStringList out;
    // The result follows the ORDER BY of `sql`, so callers compare lists in that order.
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells.append(q.value(i).toString());
        out.append(cells.join('|'));
    }
    return out;
}

// Every Store inserts member 7, so leaving it out makes the result hold only what an import wrote.
// Rows come back in UyeNo order, which is the order the expected lists use.
const QString kMembers = "SELECT UyeNo, UyeAdi, UyeAdres, UyeAciklama FROM Uyeler"
                         " WHERE UyeNo <> 7 ORDER BY UyeNo";
// Liste starts empty in every Store, so this needs no filter. Rows come back in DemirbasNo order,
// e.g. 0001 before 0003.
const QString kBooks = "SELECT DemirbasNo, KitapAdi, Yazari, Sayfa FROM Liste ORDER BY DemirbasNo";

/** A fresh store holding member 7 and book 0005 (on loan, so not in Liste). */
struct Store
{
    // The directory is declared before the store, so its path exists when `data` is built from it.
    // Members are destroyed in reverse order, so the store closes before the directory is removed.
    QTemporaryDir dir;
    LibraryData data { dir.path() };
    Store()
    {
        // Member 7 is the number that the "kayıtlarda zaten var" member rows collide with.
        // `kMembers` hides it, so a store that took no rows reads back as an empty list.
        data.connection().exec("INSERT INTO Uyeler (UyeNo, UyeAdi) VALUES (7, 'Yedi')");
        // Book 0005 is only on loan, yet a CSV row numbered 5 is still refused as already stored.
        // So the import's check for taken numbers also covers loans, not only Liste.
        data.connection().exec("INSERT INTO Odunc (OgrenciNo, DemirbasNo, KitapAdi)"
                               " VALUES (7, '0005', 'Ödünçteki')");
    }
};

// Names all four member columns by their labels. Rows checked against it must have exactly four
// fields, counting a trailing empty one after the last ';'.
const QByteArray kMemberHeader = QString("Üye No;Adı Soyadı;Adresi;Uyarı Notu\n").toUtf8();

QStringList errorTexts(const CsvImport &import)
{
    QStringList out;
    for (const CsvImport::RowError &e : import.errors())
        out.append(QString("%1: %2").arg(e.line).arg(e.reason));
    return out;
}
} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void import_data()
    {
        // Each row supplies the raw bytes, the target table, the separator `load()` should detect,
        // the rows `rows()` should return after `run()`, and the errors `validate()` should
        // report.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("books");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("stored");
        // "line: part of the reason", one per bad row in file order
        QTest::addColumn<QStringList>("errors");

        // The header is recognised by its labels even though it has only three of the four
        // columns. The missing note and the empty address after "Ömer Ünal;" both read back as
        // empty cells.
        QTest::newRow("UTF-8 with mark, semicolons, header")
            << kBom
                + QString("Üye No;Adı Soyadı;Adresi\r\n1;Ayşe Işık;Çarşı Mah.\r\n"
                          "2;Ömer Ünal;\r\n")
                      .toUtf8()
            << false << ";" << QStringList { "1|Ayşe Işık|Çarşı Mah.|", "2|Ömer Ünal||" }
            << QStringList {};
        // "3" is not a column label, so the first line is taken as data. The blank line at the end
        // is skipped without an error.
        QTest::newRow("UTF-8 without mark, commas, no header")
            << QString("3,Gül Şen,Ev\n4,İsmail Çağ,\n\n").toUtf8() << false << ","
            << QStringList { "3|Gül Şen|Ev|", "4|İsmail Çağ||" } << QStringList {};
        // The bytes are encoded as code page 1254 with tab separators. The table's own field
        // names, UyeNo and UyeAdi, are accepted as a header just like the labels.
        QTest::newRow("code page 1254, tabs, field names as header")
            << encodeCp1254("UyeNo\tUyeAdi\r\n5\tŞule Ğüzel\r\n6\tIşıl İnce\r\n") << false << "\t"
            << QStringList { "5|Şule Ğüzel||", "6|Işıl İnce||" } << QStringList {};
        // Inside quotes, ';' does not split and "" stands for one quote. A CRLF inside a quoted
        // note is kept as is, while an unquoted "x" member number fails on its own row.
        QTest::newRow("quoted separators, quotes and line breaks")
            << QString("Üye No;Adı Soyadı;Adresi;Uyarı Notu\r\n"
                       "8;\"Ak; Deniz\";\"Cad. \"\"Gül\"\" Sok.\";\"satır 1\r\nsatır 2\"\r\n"
                       "9;Can;;\r\n"
                       "x;Bozuk;;\r\n")
                   .toUtf8()
            << false << ";"
            << QStringList { "8|Ak; Deniz|Cad. \"Gül\" Sok.|satır 1\r\nsatır 2", "9|Can||" }
            << QStringList { "5: 'Üye No' bir tam sayı olmalı: \"x\"" };
        QTest::newRow("bad member rows of each kind")
            << QString("Üye No;Adı Soyadı\n"
                       "10;İyi Satır\n"
                       "12a;Harfli\n"
                       "3000000000;Çok Büyük\n"
                       "11;"
                   + QString(31, 'A')
                   + "\n"
                     "13;Ali ☺\n"
                     "10;Aynı Numara\n"
                     "7;Kayıtlı Numara\n"
                     ";Numarasız\n"
                     ";;\n"
                     "14;Son İyi\n")
                   .toUtf8()
            << false << ";" << QStringList { "10|İyi Satır||", "14|Son İyi||" }
            << QStringList { "3: 'Üye No' bir tam sayı olmalı: \"12a\"",
                   "4: 'Üye No' çok büyük: 3000000000",
                   "5: 'Adı Soyadı' en çok 30 karakter olabilir (31 karakter)",
                   "6: 'Adı Soyadı' Türkçe kod sayfasında (1254) olmayan bir karakter içeriyor: ☺",
                   "7: 'Üye No' 10 dosyanın 2. satırında da var",
                   "8: 'Üye No' 7 kayıtlarda zaten var", "9: 'Üye No' boş" };
        // Book numbers are padded to four digits, so "1" is stored as 0001 and "5" becomes 0005,
        // which collides with the loaned book. "12345678" has 8 characters against a 7-character
        // limit. A title holding a line break is refused, unlike the member note above. The comma
        // inside the quoted title does not split it.
        QTest::newRow("books: numbers filled to four, taken numbers, bad pages")
            << QString("DemirbasNo,KitapAdi,Yazari,Sayfa\n"
                       "1,Çalıkuşu,Reşat Nuri,320\n"
                       "5,Ödünçteki Kopya,,\n"
                       "0002,\"Kuyucaklı Yusuf, 1937\",Sabahattin Ali,çok\n"
                       "12345678,Uzun Numara,,\n"
                       "3,Saatleri Ayarlama Enstitüsü,A. H. Tanpınar,\n"
                       "4,\"İki\nSatır\",,\n")
                   .toUtf8()
            << true << ","
            << QStringList { "0001|Çalıkuşu|Reşat Nuri|320",
                   "0003|Saatleri Ayarlama Enstitüsü|A. H. Tanpınar|" }
            << QStringList { "3: 'D.baş No' 0005 kayıtlarda zaten var",
                   "4: 'Sayfası' bir tam sayı olmalı: \"çok\"",
                   "5: 'D.baş No' en çok 7 karakter olabilir (8 karakter)",
                   "7: 'Kitabın Adı' satır sonu ya da başka bir denetim karakteri içeriyor" };
        // With a header, every row needs as many fields as the header has columns.
        // "711;Ayşe;Merkez;" counts 4 because of the empty last field, while 712 has 5 and 713 has
        // 2.
        QTest::newRow("more or fewer fields than the header")
            << kMemberHeader
                + QString("711;Ayşe;Merkez;\n"
                          "712;Ali;Veli;Merkez;Fazla sütun\n"
                          "713;Eksik\n"
                          "714;Son;Köy;Not\n")
                      .toUtf8()
            << false << ";" << QStringList { "711|Ayşe|Merkez|", "714|Son|Köy|Not" }
            << QStringList { "3: bu satırda 5 alan var, başlıkta 4 sütun var",
                   "4: bu satırda 2 alan var, başlıkta 4 sütun var" };
        // Without a header, the first row's field count, 3 here, is the measure. "4;Can;" also
        // counts 3 and is stored.
        QTest::newRow("more or fewer fields than the first row, no header")
            << QString("1;Ayşe;Köy\n2;Ömer\n3;Gül;Ev;Fazla\n4;Can;\n").toUtf8() << false << ";"
            << QStringList { "1|Ayşe|Köy|", "4|Can||" }
            << QStringList { "2: bu satırda 2 alan var, ilk satırda 3",
                   "3: bu satırda 4 alan var, ilk satırda 3" };
        QTest::newRow("a quote that never closes")
            << kMemberHeader
                + QString("39;Ece;Köy;\n"
                          "40;Deniz Ak;Merkez;\"Kitabı yırttı\n"
                          "41;Ali Veli;Köy;\n"
                          "42;Can;Merkez;Geç getirdi\n")
                      .toUtf8()
            << false << ";"
            << QStringList { "39|Ece|Köy|", "41|Ali Veli|Köy|", "42|Can|Merkez|Geç getirdi" }
            << QStringList { "3: bu satırda açılan tırnak (\") dosyanın sonuna kadar kapanmıyor" };
        QTest::newRow("quotes out of place")
            << kMemberHeader
                + QString("50;Ece \"Su\";Köy;\n"
                          "51;Deniz;Merkez;\"Kitabı\n"
                          "52;Ali;\"Köy\" Yolu;\n"
                          "53;Can;Merkez;\"iki\r\nsatır\"\n"
                          "54;Su;Ev;\"son\"")
                      .toUtf8()
            << false << ";" << QStringList { "53|Can|Merkez|iki\r\nsatır", "54|Su|Ev|son" }
            << QStringList { "2: tırnak (\") yanlış yerde: tırnakla başlayan bir alan tırnak ve "
                             "ardından ayırıcıyla bitmeli, alanın içindeki tırnaklar çift (\"\") "
                             "yazılmalı",
                   "3: bu satırda açılan tırnak (\") 4. satırda yanlış yerde kapanıyor",
                   "4: tırnak (\") yanlış yerde: tırnakla başlayan bir alan tırnak ve ardından "
                   "ayırıcıyla bitmeli, alanın içindeki tırnaklar çift (\"\") yazılmalı" };
        QTest::newRow("a quote that never closes after a closed one")
            << kMemberHeader
                + QString("70;Ece;\"Köy\r\nYolu\";\"Kitabı yırttı\r\n"
                          "71;Ali;Köy;\r\n")
                      .toUtf8()
            << false << ";" << QStringList { "71|Ali|Köy|" }
            << QStringList { "2: 3. satırda açılan tırnak (\") dosyanın sonuna kadar kapanmıyor",
                   "3: tırnak (\") yanlış yerde: tırnakla başlayan bir alan tırnak ve ardından "
                   "ayırıcıyla bitmeli, alanın içindeki tırnaklar çift (\"\") yazılmalı" };
        // 4 MiB of U+015E characters take 2 bytes each in UTF-8, i.e. 8 MiB. The length error
        // counts characters: 4 × 1024 × 1024 = 4194304. The note at 65536 is one over its limit,
        // while 65535 is stored. The 64-digit number is cut to 40 digits plus "…" in the message.
        QTest::newRow("fields longer than their columns, 8 MiB among them")
            << kMemberHeader + "60;" + QString(4 * 1024 * 1024, QChar(0x015E)).toUtf8()
                + ";Merkez;\n61;Ece;Köy;" + QByteArray(65536, 'n') + "\n" + QByteArray(64, '9')
                + ";Uzun Numara;;\n63;Son;Köy;" + QByteArray(65535, 'n') + "\n"
            << false << ";" << QStringList { "63|Son|Köy|" + QString(65535, 'n') }
            << QStringList { "2: 'Adı Soyadı' en çok 30 karakter olabilir (4194304 karakter)",
                   "3: 'Uyarı Notu' en çok 65535 karakter olabilir (65536 karakter)",
                   "4: 'Üye No' çok büyük: " + QString(40, '9') + "…" };
    }
    void import()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, books);
        QFETCH(QString, separator);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, errors);
        Store s;
        CsvImport import(
            s.data.connection(), books ? ImportTarget::books() : ImportTarget::members());
        import.load(file);
        // Wrapped in QString so the detected separator compares with the expected one, including
        // the tab case.
        QCOMPARE(QString(import.separator()), separator);
        import.validate();
        QCOMPARE(errorTexts(import), errors);
        QCOMPARE(import.goodRowCount(), stored.size());
        // Nothing reaches the store before run().
        QCOMPARE(rows(s.data.connection(), books ? kBooks : kMembers), QStringList {});
        // `run()` returns the count of rows written, which equals `goodRowCount()` when nothing
        // fails.
        QCOMPARE(import.run(), stored.size());
        QCOMPARE(rows(s.data.connection(), books ? kBooks : kMembers), stored);
    }

    void encodingIsDetected_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        // The mark alone decides UTF-8 even when only ASCII follows it.
        QTest::newRow("mark") << kBom + QByteArray("1;a\n") << int(csv::Encoding::Utf8);
        // Without a mark, UTF-8 is still recognised from the encoded Turkish letters.
        QTest::newRow("UTF-8 letters") << QString("1;Ğ\n").toUtf8() << int(csv::Encoding::Utf8);
        QTest::newRow("1254 letters") << encodeCp1254("1;Ğış\n") << int(csv::Encoding::Cp1254);
    }
    void encodingIsDetected()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        // Cast to int because the data column holds the enum as int.
        QCOMPARE(int(csv::detectEncoding(file)), encoding);
    }

    void mappingCanBeChanged()
    {
        Store s;
        CsvImport import(s.data.connection(), ImportTarget::members());
        import.load("Numara;Ad;Adres\n20;Deniz;Okul Yolu\n");
        // `mapping()[i]` is the file column feeding the i-th member field (UyeNo, UyeAdi,
        // UyeAdres, UyeAciklama), with -1 meaning not imported. Here the three file columns fill
        // the first three fields and the note is left out.
        QCOMPARE(import.mapping(), (QVector<int> { 0, 1, 2, -1 }));
        import.setMapping(2, -1); // the address is left out
        import.setMapping(3, 2); // and goes into the note instead
        import.validate();
        QCOMPARE(import.run(), 1);
        QCOMPARE(rows(s.data.connection(), kMembers), QStringList { "20|Deniz||Okul Yolu" });
    }

    void cancelledImportWritesNothing()
    {
        Store s;
        CsvImport import(s.data.connection(), ImportTarget::members());
        QByteArray file;
        // Member numbers 100 to 699 give 600 good rows.
        for (int i = 100; i < 700; ++i)
            file += QByteArray::number(i) + ";Üye\n";
        import.load(file);
        import.validate();
        QCOMPARE(import.goodRowCount(), 600);
        // The callback returns false once `done` reaches 500. `run()` then returns -1, and none of
        // the rows already passed stay in the store.
        QCOMPARE(import.run([](int done, int) { return done < 500; }), -1);
        QCOMPARE(rows(s.data.connection(), kMembers), QStringList {});
    }

    void writtenFileForSpreadsheets()
    {
        // The written file starts with the mark and separates with ';' and CRLF. Fields holding
        // ';', a quote or a line break are quoted, with inner quotes doubled; a bare "\n" inside a
        // field is kept as is.
        const QByteArray bytes = csv::write(
            { { "Adı", "Not" }, { "Ak; Deniz", "\"Gül\" dedi" }, { "Çağ", "iki\nsatır" } });
        QCOMPARE(bytes,
            kBom
                + QString("Adı;Not\r\n\"Ak; Deniz\";\"\"\"Gül\"\" dedi\"\r\nÇağ;\"iki\nsatır\"\r\n")
                      .toUtf8());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("books");
        QTest::addColumn<QString>("refusal");

        // A fixed seed gives the same bytes on every run.
        QRandomGenerator random(4096);
        QByteArray noise(4096, '\0');
        // `noise.size() / 4` gives 1024 quint32 words, which fill all 4096 bytes.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QString notText = "Dosya bir metin dosyası değil: içinde yazı olmayan baytlar var. "
                                "Yalnızca metin olarak kaydedilmiş CSV listeleri aktarılabilir.";
        QTest::newRow("4 KB of random bytes") << noise << true << notText;
        // The explicit length of 12 keeps the NUL and the bytes after it; built from the char
        // pointer alone, the array would stop at the NUL.
        QTest::newRow("a NUL among letters") << QByteArray("1;Ay\0e;Köy\n", 12) << false << notText;
        QTest::newRow("bytes code page 1254 leaves undefined")
            << QByteArray("1;A\x81\x8d\n") << false << notText;
        // Plain text with no ';', ',' or tab on any line is refused as not being a list.
        QTest::newRow("a letter, not a list")
            << QString("Sevgili öğretmenim\nKitapları yarın getiririm\n").toUtf8() << true
            << "Dosya bir liste değil: hiçbir satırında noktalı virgül, virgül ya da sekmeyle "
               "ayrılmış sütunlar yok.";
        // The refusal ends by listing the target's known column labels, so the user can rename the
        // file's headers to match.
        const QString bookColumns
            = "Bilinen sütun başlıkları: D.baş No, Kitabın Adı, Yazarı, "
              "Çeviren, Türü, Cilt S., Adet, B. Yılı, Fiyatı, Ebatları, Sayfası, ISBN";
        // None of the headers is known. The refusal names the missing key column, then the file's
        // own headers, then the known ones.
        QTest::newRow("a header that names no known column")
            << QString("Kod;Başlık;Müellif\n1;Çalıkuşu;Reşat Nuri\n").toUtf8() << true
            << "Dosyanın ilk satırındaki başlıklarda 'D.baş No' sütunu yok; bu sütun olmadan "
               "satırlar aktarılamaz.\nDosyanın başlıkları: Kod, Başlık, Müellif\n"
                + bookColumns;
        // Known columns alone are not enough: without the member number, the file is refused.
        QTest::newRow("a header without the member number")
            << QString("Adı Soyadı;Adresi\nAyşe;Köy\n").toUtf8() << false
            << "Dosyanın ilk satırındaki başlıklarda 'Üye No' sütunu yok; bu sütun olmadan "
               "satırlar aktarılamaz.\nDosyanın başlıkları: Adı Soyadı, Adresi\n"
               "Bilinen sütun başlıkları: Üye No, Adı Soyadı, Adresi, Uyarı Notu";
        const QString empty = "Dosya boş: içinde aktarılacak satır yok.";
        QTest::newRow("empty") << QByteArray() << true << empty;
        // A mark followed by blank lines counts as empty, just like zero bytes.
        QTest::newRow("a byte-order mark and blank lines") << kBom + "\r\n\r\n" << false << empty;
        const QString headerOnly
            = "Dosyada başlık satırından başka satır yok: aktarılacak satır yok.";
        QTest::newRow("a header alone")
            << QByteArray("DemirbasNo;KitapAdi\r\n") << true << headerOnly;
        // Rows with only empty fields are skipped, so a header followed by such rows has no rows
        // left.
        QTest::newRow("a header and empty rows") << kMemberHeader + ";;;\n;;;\n"
                                                 << false << headerOnly;
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, books);
        QFETCH(QString, refusal);
        Store s;
        CsvImport import(
            s.data.connection(), books ? ImportTarget::books() : ImportTarget::members());
        // `load()` returns false for a file refused as a whole, and `refusal()` holds the message
        // shown to the user.
        QVERIFY(!import.load(file));
        QCOMPARE(import.refusal(), refusal);
        // Nothing of it is offered: no columns, no rows, nothing to write.
        QCOMPARE(import.fileColumns(), QStringList {});
        QCOMPARE(import.dataRecords().size(), 0);
        import.validate();
        QCOMPARE(import.goodRowCount(), 0);
        // `run()` on a refused file writes nothing and returns 0, not the -1 a cancelled run
        // gives.
        QCOMPARE(import.run(), 0);
        QCOMPARE(rows(s.data.connection(), books ? kBooks : kMembers), QStringList {});
        // A good file loaded afterwards is taken again.
        QVERIFY(import.load("1;Ayşe\n"));
        QCOMPARE(import.refusal(), QString());
    }

    void formulaCellsAreNeutralised_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written"); // the cell as the file holds it
        // `neutralised()` puts an apostrophe before a cell starting with =, +, -, @, tab or CR.
        // Each case also checks that `unneutralised()` returns the original cell.
        QTest::newRow("a link") << "=HYPERLINK(\"http://ornek.test\";\"Tıkla\")"
                                << "'=HYPERLINK(\"http://ornek.test\";\"Tıkla\")";
        QTest::newRow("plus") << "+90 555 0000"
                              << "'+90 555 0000";
        QTest::newRow("minus") << "-Şiirler-"
                               << "'-Şiirler-";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tGizli"
                             << "'\tGizli";
        QTest::newRow("carriage return") << "\r=1+1"
                                         << "'\r=1+1";
        // An apostrophe before a letter is left alone, since no formula sign follows it.
        QTest::newRow("an apostrophe before a letter") << "'Tırnaklı Başlık"
                                                       << "'Tırnaklı Başlık";
        // Apostrophes followed by a formula sign get one more apostrophe, so `unneutralised()` can
        // always remove exactly one.
        QTest::newRow("an apostrophe before a formula") << "'=A1"
                                                        << "''=A1";
        // The two literals join into "'''-x": the two apostrophes of the cell plus the one added.
        QTest::newRow("two apostrophes before a formula") << "''-x"
                                                          << "'"
                                                             "''-x";
        // Apostrophes with nothing after them are left as they are.
        QTest::newRow("apostrophes alone") << "''"
                                           << "''";
        QTest::newRow("a formula sign inside") << "Bir = İki"
                                               << "Bir = İki";
        QTest::newRow("plain") << "Çalıkuşu"
                               << "Çalıkuşu";
    }
    void formulaCellsAreNeutralised()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(csv::neutralised(cell), written);
        QCOMPARE(csv::unneutralised(written), cell);
        // The file holds the neutralised cell; a number in a numeric column stays a number.
        const QByteArray file
            = csv::write({ { "D.baş No", "Kitabın Adı", "Sayfası" }, { "-7", cell, "-5" } },
                { false, false, true });
        // `records` includes the header as record 0, so the data row is record 1.
        const csv::Table table = csv::parse(file, csv::Encoding::Utf8, u';');
        QCOMPARE(table.badLines.size(), 0);
        QCOMPARE(table.records.size(), 2);
        QCOMPARE(table.records.at(1).fields, (QStringList { "'-7", written, "-5" }));
        if (cell.contains('\t') || cell.contains('\r'))
            return; // a title holds no control characters: the store refuses it
        // Read back by the import, the title is the list's again.
        Store s;
        CsvImport import(s.data.connection(), ImportTarget::books());
        // The book number is "1" here, so the row reads back as 0001. "-5" pages are accepted and
        // the title comes back without the added apostrophe.
        QVERIFY(import.load(
            csv::write({ { "D.baş No", "Kitabın Adı", "Sayfası" }, { "1", cell, "-5" } },
                { false, false, true })));
        import.validate();
        QCOMPARE(errorTexts(import), QStringList {});
        QCOMPARE(import.run(), 1);
        QCOMPARE(rows(s.data.connection(), kBooks), QStringList { "0001|" + cell + "||-5" });
    }

    void exportReadBackGivesTheSameList_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("filter");
        QTest::newRow("as read") << ""
                                 << "";
        QTest::newRow("sorted on title, descending") << "KitapAdi DESC"
                                                     << "";
        QTest::newRow("filtered on author") << "KitapAdi ASC"
                                            << "Yazari = Sabahattin Ali";
    }
    void exportReadBackGivesTheSameList()
    {
        QFETCH(QString, sort);
        QFETCH(QString, filter);
        Store from;
        // Each string holds DemirbasNo|KitapAdi|Yazari|Sayfa|Adet, with empty Sayfa or Adet
        // inserted as NULL. The titles and authors include a separator, quotes, surrounding
        // spaces, a formula, leading apostrophes and a minus sign, along with negative and zero
        // page counts.
        const QStringList books = { "0001|Çalıkuşu|Reşat Nuri|320|3",
            "0002|Kuyucaklı Yusuf; ilk baskı|Sabahattin Ali||1",
            "0003|\"İçimizdeki Şeytan\"|Sabahattin Ali|250|",
            "0004|Ağaçlar ve Kuşlar|  Boşluklu  |12|2",
            "0007|=HYPERLINK(\"http://ornek.test\";\"Tıkla\")|'Sabahattin|-3|1",
            "0008|'@Ada|-Ali|0|" };
        for (const QString &b : books) {
            const QStringList f = b.split('|');
            from.data.connection().exec(
                "INSERT INTO Liste (DemirbasNo, KitapAdi, Yazari, Sayfa, Adet)"
                " VALUES (:d, :k, :y, :s, :a)",
                { { "d", f[0] }, { "k", f[1] }, { "y", f[2] },
                    { "s", f[3].isEmpty() ? QVariant() : QVariant(f[3].toInt()) },
                    { "a", f[4].isEmpty() ? QVariant() : QVariant(f[4].toInt()) } });
        }
        Dataset &list = from.data.query1();
        list.open();
        list.setSort(sort);
        if (!filter.isEmpty()) {
            list.setFilter(filter);
            list.setFiltered(true);
        }
        // Putting the current row away from the first lets the check after `listRows` show that
        // reading every row does not move it.
        list.setRecNo(2);
        const QVector<GridColumn> columns
            = { { "DemirbasNo", "D.baş No" }, { "KitapAdi", "Kitabın Adı" }, { "Yazari", "Yazarı" },
                  { "Adet", "Adet" }, { "Sayfa", "Sayfası" } };
        DatasetModel model;
        model.setDataset(&list);
        model.setColumns(columns);
        // `listRows` yields the header labels plus one row per record, hence `recordCount() + 1`
        // entries.
        const QVector<QStringList> shown = listRows(model, { 0, 1, 2, 3, 4 });
        QCOMPARE(list.recNo(), 2); // the current row did not move
        QCOMPARE(shown.size(), list.recordCount() + 1);

        Store into;
        CsvImport import(into.data.connection(), ImportTarget::books());
        // `numericColumns` tells `write` which columns hold numbers, so a number such as -3 is
        // written without an apostrophe.
        const QByteArray file = csv::write(shown, numericColumns(model, { 0, 1, 2, 3, 4 }));
        // No cell reaches a spreadsheet as a formula; the numbers stay numbers.
        QVERIFY(!file.contains(";=") && !file.contains(";@") && !file.contains(";-A"));
        // ";-3" comes from book 0007's page count. That book's author is "'Sabahattin", so the
        // author filter drops it and the pattern appears only when no filter is set.
        QCOMPARE(file.contains(";-3"), filter.isEmpty());
        import.load(file);
        // The header row is recognised from the labels `listRows` wrote, such as "D.baş No".
        QVERIFY(import.hasHeader());
        import.validate();
        QCOMPARE(errorTexts(import), QStringList {});
        QCOMPARE(import.run(), list.recordCount());
        Dataset &back = into.data.query1();
        // The new store holds only what was imported, so sorting it alone, without the filter,
        // must give the same list, with spaces, quotes and apostrophes intact.
        back.open();
        back.setSort(sort);
        DatasetModel backModel;
        backModel.setDataset(&back);
        backModel.setColumns(columns);
        QCOMPARE(listRows(backModel, { 0, 1, 2, 3, 4 }), shown);
    }
};

QTEST_MAIN(TestCsvImport)
#include "test_csvimport.moc"
