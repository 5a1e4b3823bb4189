// A catalogue server's answer, as MARCXML (YAZ turns every MARC record into it; an SRU server
// sends it as it is): any bytes are either refused with a reason or read into a record whose
// book details stay in their ranges, in MARC 21 and UNIMARC alike. The ISBN check is fed the
// same bytes as typed text.

#include "isbnnumber.h"
#include "marcrecord.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace belvira;

namespace {

void check(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz_marcrecord: %s\n", what);
    std::abort();
}

void checkDetails(const BookDetails &book)
{
    check(book.year == 0 || (book.year >= 1500 && book.year <= 2099), "year out of range");
    check(book.pages >= 0 && book.pages < 100000, "pages out of range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto record = MarcRecord::fromXml(bytes, &error);
    if (!record) {
        check(!error.isEmpty(), "refused without a reason");
    } else {
        checkDetails(record->details(MarcRecord::Format::Marc21));
        checkDetails(record->details(MarcRecord::Format::Unimarc));
    }

    const QString typed = QString::fromUtf8(bytes);
    QString isbnError;
    const QString isbn13 = IsbnNumber::toIsbn13(typed, &isbnError);
    check(isbn13.isEmpty() || (isbn13.size() == 13 && isbnError.isEmpty()), "bad ISBN-13");
    if (!isbn13.isEmpty()) {
        check(IsbnNumber::toIsbn13(isbn13) == isbn13, "ISBN-13 not stable");
        const QString isbn10 = IsbnNumber::toIsbn10(isbn13);
        check(isbn10.isEmpty() || IsbnNumber::toIsbn13(isbn10) == isbn13, "ISBN-10 differs");
    }
    return 0;
}
