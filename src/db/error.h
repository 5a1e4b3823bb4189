#pragma once

#include <QString>
#include <stdexcept>

namespace belvira {

/** A failure of the store or of a value conversion; carries the store's own message. */
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace belvira
