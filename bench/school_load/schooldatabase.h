#pragma once

#include "storeaddress.h"

#include <QString>
#include <memory>

namespace belvira {
class ServerAdmin;
}

namespace belvira::bench {

/**
 * The database of one run on the bench's server. The school's library (books, members, loans
 * and readings of the sizes asked) is generated once into a template database named after
 * its sizes, which later runs copy in a second instead of generating again; each run works on
 * its own copy, chosen as the program's store, and dropped at the end.
 */
class SchoolDatabase
{
public:
    SchoolDatabase(const StoreAddress &server, int books, int members, int loans, bool fresh);
    ~SchoolDatabase();
    SchoolDatabase(const SchoolDatabase &) = delete;
    SchoolDatabase &operator=(const SchoolDatabase &) = delete;

    const StoreAddress &address() const { return m_run; }
    /** What was done to have the library: "generated in 150.2 s" or "copied in 0.8 s". */
    QString made() const { return m_made; }

private:
    void run(const QString &sql) const;
    bool exists(const QString &database) const;
    std::unique_ptr<ServerAdmin> m_admin; ///< on the server's own database
    StoreAddress m_run;
    QString m_made;
};

} // namespace belvira::bench
