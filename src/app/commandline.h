#pragma once

#include "storeaddress.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace belvira {

/**
 * The program's options. What needs no window (--help, --version, --move-to-server, and the
 * refusal of an option that cannot be used) is done by runWithoutWindow() under a
 * QCoreApplication, before any window system is asked for: over ssh there is none, and the
 * GUI application would end the program at once.
 */
class CommandLine
{
public:
    CommandLine();

    /**
     * Reads arguments (the program's name first). False when they are not the program's
     * options; errorText() then says why.
     */
    bool parse(const QStringList &arguments);
    QString errorText() const { return m_parser.errorText(); }

    /** True when what was asked needs the main window (and so a display). */
    bool needsWindow() const;
    /**
     * Does what needs no window; a QCoreApplication must exist. Returns the exit status:
     * 0 for --help and --version, the move's status for --move-to-server (0 done, 1 not
     * done, 2 an address that cannot be used), 2 for an option refused.
     */
    int runWithoutWindow(std::FILE *out, std::FILE *err);

    /** The data folder given (empty: the default one). */
    QString dataFolder() const { return m_parser.value(m_dataDir); }
    /** The store given with --database (the data folder's files when none was). */
    StoreAddress store() const { return m_store; }

    /**
     * Whether arguments may hold one of Qt's own options (-platform, -style…), which only
     * the GUI application knows and takes out of the list.
     */
    static bool mayHoldQtOptions(const QStringList &arguments);
    /** Whether a window can be shown here: a display, or a Qt platform named. */
    static bool hasDisplay();

private:
    /** Reads the option values once parsed; false and m_refusal when one is unusable. */
    bool readValues();

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_moveToServer;
    QCommandLineOption m_database;
    StoreAddress m_store;
    QString m_refusal;
};

} // namespace belvira
