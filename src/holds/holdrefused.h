#pragma once

#include "error.h"

namespace belvira {

/** A request or hold the rules do not allow; nothing was written. */
class HoldRefused : public DbError
{
public:
    enum class Reason {
        WrongMember, ///< no member has this number and this name (which part is not said)
        UnknownBook, ///< no book on the shelf or on loan has this number
        TooMany, ///< the member has the most open requests allowed
        AlreadyAsked, ///< the member already has an open request for this book
        NotOpen, ///< the request is gone or ended, or not in a state that allows this
    };

    HoldRefused(Reason reason, const QString &message)
        : DbError(message, Kind::Refused)
        , m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace belvira
