#pragma once

#include <QString>

namespace belvira {

/** What a catalogue record tells about a book; empty where the record says nothing. */
struct BookDetails
{
    QString title;
    QString author;
    QString translator;
    QString place; ///< where it was published
    int year = 0;
    int pages = 0;

    bool isEmpty() const
    {
        return title.isEmpty() && author.isEmpty() && translator.isEmpty() && place.isEmpty()
            && year == 0 && pages == 0;
    }
};

} // namespace belvira
