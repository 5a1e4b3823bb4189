// The CSV reader on any bytes: the import's own reading of a file (encoding, separator, header,
// refusal, the check of every row against an empty store) and libcsv's records. What must hold:
// no crash or hang; a refused file offers nothing; rows and bad lines come in the file's order;
// and whatever records were read, written back as CSV and read again, are the same records.
#include "csvformat.h"
#include "csvimport.h"
#include "librarydata.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace belvira;

namespace {
void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_csv: %s\n", what);
        std::abort();
    }
}

/** An empty store, made once for the whole run (after the application object). */
Connection &store()
{
    static QTemporaryDir dir;
    static LibraryData data(dir.path());
    return data.connection();
}

void checkImport(const QByteArray &bytes, const ImportTarget &target)
{
    CsvImport import(store(), target);
    const bool loaded = import.load(bytes);
    require(loaded == import.refusal().isEmpty(), "a refusal without a refused file");
    if (!loaded) {
        require(import.dataRecords().isEmpty() && import.fileColumns().isEmpty(),
            "a refused file offers rows");
        return;
    }
    import.validate();
    int last = 0;
    for (const CsvImport::RowError &e : import.errors()) {
        require(e.line >= last && e.line >= 1, "bad rows out of the file's order");
        require(!e.reason.isEmpty(), "a bad row without a reason");
        last = e.line;
    }
    require(import.goodRowCount() <= import.dataRecords().size(), "more good rows than rows");
}

void checkRecords(const QByteArray &bytes)
{
    const csv::Encoding encoding = csv::detectEncoding(bytes);
    const csv::Table table = csv::parse(bytes, encoding, csv::detectSeparator(bytes));
    QVector<QStringList> rows;
    int last = 0;
    for (const csv::Record &record : table.records) {
        require(record.line > last, "records out of the file's order");
        require(!record.fields.isEmpty(), "a record without fields");
        last = record.line;
        rows.append(record.fields);
    }
    const csv::Table back = csv::parse(csv::write(rows), csv::Encoding::Utf8, u';');
    require(back.badLines.isEmpty(), "what was written cannot be read");
    require(back.records.size() == rows.size(), "records lost when written and read again");
    for (int r = 0; r < rows.size(); ++r) {
        QStringList fields = back.records.at(r).fields;
        for (QString &field : fields)
            field = csv::unneutralised(field);
        require(fields == rows.at(r), "a record changed when written and read again");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The store's driver is a plugin: Qt finds it once an application object stands.
    static QCoreApplication app(*argc, *argv);
    store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRecords(bytes);
    checkImport(bytes, ImportTarget::members());
    checkImport(bytes, ImportTarget::books());
    return 0;
}
