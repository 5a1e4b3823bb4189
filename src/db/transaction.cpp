#include "transaction.h"

#include "connection.h"

namespace belvira {

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // A destructor must not throw; the store drops an unfinished transaction anyway.
    }
}

void Transaction::commit()
{
    m_connection.commit();
    m_done = true;
}

} // namespace belvira
