#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace belvira {

/** One column of a data grid: which field it shows, under which title, how wide and aligned. */
struct GridColumn
{
    /** Turns a field value into the cell's text; an empty function shows the default text. */
    using Formatter = std::function<QString(const QVariant &value)>;

    GridColumn() = default;
    GridColumn(const QString &field, const QString &title, int width = 0,
        Qt::Alignment alignment = Qt::AlignLeft, Qt::Alignment titleAlignment = Qt::AlignLeft)
        : field(field)
        , title(title)
        , width(width)
        , alignment(alignment)
        , titleAlignment(titleAlignment)
    {
    }

    /** A left-aligned column as wide as displayChars characters of the field. */
    static GridColumn ofChars(const QString &field, const QString &title, int displayChars)
    {
        GridColumn column(field, title);
        column.displayChars = displayChars;
        return column;
    }

    QString field;
    QString title;
    int width = 0; ///< pixels; 0 takes the width of displayChars (or the view's default)
    int displayChars = 0; ///< the field's display width in characters
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Formatter format;
    /** The first title click sorts descending: counts read best highest first. */
    bool descendingFirst = false;

    /**
     * A formatter for numeric display patterns such as "# Gün" or "0.00": a leading run of
     * '#', '0' and '.' placeholders followed by literal text. '#' shows no digit where '0'
     * would show a zero, so 0 with "# Gün" reads " Gün" and 5 reads "5 Gün"; null shows
     * nothing at all.
     */
    static Formatter numberPattern(const QString &pattern);
};

} // namespace belvira
