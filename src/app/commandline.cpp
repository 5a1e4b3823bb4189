/*
 * Wraps QCommandLineParser with the program's options. parse() reads the arguments, then
 * readValues() checks --data-dir and --database and stores a refusal text instead of failing the
 * parse. needsWindow() and runWithoutWindow() then split the work: the latter prints a parse
 * error, help, the version or the refusal, or runs the move to a server, and returns the exit
 * status. The two static checks need no parsed state and look only at raw arguments and the
 * environment.
 */
#include "commandline.h"

#include "consoleprint.h"
#include "datafolder.h"
#include "error.h"
#include "servermovecommand.h"

#include <QCoreApplication>
#include <QDir>

namespace belvira {

using namespace Qt::StringLiterals;

CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
    , m_dataDir(u"data-dir"_s, u"Data.mdb, User.dat ve ayar dosyalarının klasörü."_s, u"DIR"_s)
    , m_moveToServer(u"move-to-server"_s,
          u"Veri klasöründeki Data.mdb ve User.dat'ı boş bir PostgreSQL veritabanına kopyalar "
          u"(postgresql://kullanıcı@sunucu:port/veritabanı; parola PGPASSWORD ya da ~/.pgpass "
          u"ile verilir) ve çıkar."_s,
          u"URL"_s)
    , m_database(u"database"_s,
          u"Kütüphaneyi ve kullanıcıları bir PostgreSQL sunucusunda aç: "
          u"postgresql://kullanıcı@sunucu:port/veritabanı (parola PGPASSWORD ya da ~/.pgpass ile "
          u"verilir)."_s,
          u"URL"_s)
{
    m_parser.setApplicationDescription(u"Belvira: sınıf kitaplığı programı"_s);
    m_parser.addOption(m_dataDir);
    m_parser.addOption(m_moveToServer);
    m_parser.addOption(m_database);
}

bool CommandLine::parse(const QStringList &arguments)
{
    // Cleared first so that a second parse keeps no refusal or address from the one before.
    m_refusal.clear();
    m_store = StoreAddress();
    if (!m_parser.parse(arguments))
        return false;
    // Its result is dropped: a refused value still counts as parsed, and runWithoutWindow()
    // reports the refusal instead of errorText().
    readValues();
    return true;
}

bool CommandLine::readValues()
{
    // An empty value is what a script passes with an unset variable: the default folder
    // would then be a real teacher's files, so it is refused rather than taken.
    if (m_parser.isSet(m_dataDir) && dataFolder().trimmed().isEmpty()) {
        m_refusal = u"belvira: --data-dir boş verildi; veri klasörünü yazın ya da seçeneği hiç "
                    u"vermeyin (varsayılan klasör kullanılır).\n"_s;
        return false;
    }
    // With --move-to-server the --database address is neither read nor checked, and m_store keeps
    // its default.
    if (m_parser.isSet(m_database) && !m_parser.isSet(m_moveToServer)) {
        QString error;
        const auto address = StoreAddress::fromUrl(m_parser.value(m_database), &error);
        if (!address) {
            m_refusal = u"belvira: --database: "_s + error + u'\n';
            return false;
        }
        m_store = *address;
    }
    return true;
}

bool CommandLine::needsWindow() const
{
    // --help-all is registered together with --help by addHelpOption(), so it is looked up by
    // name.
    return m_refusal.isEmpty() && !m_parser.isSet(m_help) && !m_parser.isSet(u"help-all"_s)
        && !m_parser.isSet(m_version) && !m_parser.isSet(m_moveToServer);
}

int CommandLine::runWithoutWindow(std::FILE *out, std::FILE *err)
{
    if (!m_parser.errorText().isEmpty() && m_refusal.isEmpty()) {
        printText(
            err, u"belvira: %1\nSeçenekler için: belvira --help\n"_s.arg(m_parser.errorText()));
        return 2;
    }
    // Help and the version come before the refusal check, so they are answered even when a value
    // was refused.
    if (m_parser.isSet(m_help)) {
        printText(out, m_parser.helpText());
        return 0;
    }
    if (m_parser.isSet(u"help-all"_s))
        m_parser.process(QCoreApplication::arguments()); // prints Qt's options too, and exits
    if (m_parser.isSet(m_version)) {
        printText(out,
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                + u'\n');
        return 0;
    }
    if (!m_refusal.isEmpty()) {
        printText(err, m_refusal);
        return 2;
    }
    if (m_parser.isSet(m_moveToServer)) {
        // The files are only read: a folder given is taken as it is, never created.
        QString folder;
        try {
            // Without --data-dir the default folder is resolved, which can throw DbError; a folder
            // given is only made absolute.
            folder = dataFolder().isEmpty() ? resolveDataFolder(QString())
                                            : QDir(dataFolder()).absolutePath();
        } catch (const DbError &e) {
            printText(err, u"belvira: "_s + e.message() + u'\n');
            return 1;
        }
        return moveToServerCommand(folder, m_parser.value(m_moveToServer), out, err);
    }
    // None of the options handled here was set.
    return 0;
}

bool CommandLine::mayHoldQtOptions(const QStringList &arguments)
{
    // Qt's own options have one dash and a word (-platform offscreen, -style fusion).
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A bare "--" ends the options, so an argument after it is never taken for a Qt option.
        if (argument == u"--"_s)
            return false;
        // "-platform" (nine characters, one dash) counts; "-h" is too short and "--style" has two
        // dashes, so neither does.
        if (argument.size() > 2 && argument.startsWith(u'-') && !argument.startsWith(u"--"_s))
            return true;
    }
    return false;
}

bool CommandLine::hasDisplay()
{
    // Any one of the three set and non-empty is enough; QT_QPA_PLATFORM lets a run such as one
    // with offscreen go ahead without a display.
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace belvira
