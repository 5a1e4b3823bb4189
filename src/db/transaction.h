#pragma once

namespace belvira {

class Connection;

/** Commits on commit(), rolls back when it goes out of scope without one. */
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace belvira
