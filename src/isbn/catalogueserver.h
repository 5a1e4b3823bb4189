#pragma once

#include <QString>
#include <QVector>

namespace belvira {

/** A library catalogue asked for a book by its ISBN: how to reach it and what it answers in. */
struct CatalogueServer
{
    enum class Protocol { Z3950, Sru };

    QString name; ///< shown to the teacher, e.g. "Library of Congress"
    Protocol protocol = Protocol::Z3950;
    QString host;
    int port = 210;
    QString database; ///< Z39.50 database name; for SRU the path on the server
    QString recordSyntax = QStringLiteral("USMARC"); ///< USMARC, MARC21, UNIMARC; SRU: schema

    bool operator==(const CatalogueServer &other) const
    {
        return name == other.name && protocol == other.protocol && host == other.host
            && port == other.port && database == other.database
            && recordSyntax == other.recordSyntax;
    }

    /** "lx2.loc.gov:210/LCDB" — how the server is named in messages. */
    QString address() const;
    /** Empty when the server can be asked; else a Turkish reason (no host, bad port…). */
    QString problem() const;

    static QString protocolName(Protocol protocol);
    /** The public catalogues a new installation asks. */
    static QVector<CatalogueServer> defaults();
};

} // namespace belvira
