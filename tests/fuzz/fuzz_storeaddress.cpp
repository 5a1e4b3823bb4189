// The server's address as typed after --database or --move-to-server (or pasted into the
// settings): any text is either refused with a reason or read as an address that is whole
// (a database name, a port in range, no password) and that reads back the same from the
// text the program writes for it.

#include "storeaddress.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace belvira;
using namespace Qt::StringLiterals;

namespace {

void check(bool holds, const char *what, const QString &input)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz_storeaddress: %s: %s\n", what, qUtf8Printable(input));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Command-line options arrive in the locale's encoding, UTF-8 here.
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto address = StoreAddress::fromUrl(text, &error);
    if (!address) {
        check(!error.isEmpty(), "refused without a reason", text);
        return 0;
    }
    check(address->isServer(), "not a server address", text);
    check(!address->database.isEmpty(), "no database", text);
    check(address->port > 0 && address->port <= 65535, "port out of range", text);
    check(address->password.isEmpty(), "password taken from the text", text);
    address->displayName();

    const QString url = address->toUrl();
    QString againError;
    const auto again = StoreAddress::fromUrl(url, &againError);
    check(again.has_value(), "own text refused", text + u" -> "_s + url + u": "_s + againError);
    check(*again == *address, "own text reads differently", text + u" -> "_s + url);
    check(again->toUrl() == url, "text not stable", text + u" -> "_s + url);
    return 0;
}
