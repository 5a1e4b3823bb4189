#include "benchutil.h"

#include <QFile>
#include <QList>
#include <cstdio>

namespace belvira::bench {

namespace {
double statusValueMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}
} // namespace

double residentMb()
{
    return statusValueMb("VmRSS");
}

double anonymousMb()
{
    return statusValueMb("RssAnon");
}

double peakResidentMb()
{
    return statusValueMb("VmHWM");
}

void report(const QString &name, double value, const char *unit)
{
    std::printf("%-52s %10.1f %s\n", qPrintable(name), value, unit);
    std::fflush(stdout);
}

QList<int> sizesFromArguments(int argc, char **argv)
{
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const int n = QByteArray(argv[i]).toInt();
        if (n > 0)
            sizes.append(n);
    }
    return sizes.isEmpty() ? QList<int> { 100000, 1000000 } : sizes;
}

} // namespace belvira::bench
