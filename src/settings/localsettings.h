#pragma once

#include <QString>
#include <array>

namespace belvira {

/**
 * What Belvira.ini in the data folder remembers between runs: the width and visibility of
 * each of the book list's eleven columns and the four texts of the school information.
 *
 * The caller passes what is in force now as the defaults of load(), so a missing file, a
 * missing key or a value that is not a number leaves that item as it is.
 */
struct LocalSettings
{
    static constexpr int ColumnCount = 11;
    using ColumnVisibility = std::array<bool, ColumnCount>;
    static QString fileName() { return QStringLiteral("Belvira.ini"); }

    std::array<int, ColumnCount> columnWidths {};
    ColumnVisibility columnVisible {};
    QString className; ///< "Sinif"
    QString schoolName; ///< "Kurum"
    QString principal; ///< "Yonetici"
    QString librarian; ///< "Ofis"

    /** The widest column a 1024 × 768 screen shows whole. */
    static constexpr int DefaultMaxColumnWidth = 1024;

    /**
     * Reads the file over defaults. A stored width of 0 or less gives the default width; a
     * larger width than maxColumnWidth (what the screen can show) is cut to it.
     */
    static LocalSettings load(const QString &dataFolder, const LocalSettings &defaults,
        int maxColumnWidth = DefaultMaxColumnWidth);
    /**
     * Writes all 26 keys (a hidden column with the width it had when shown): widths, school texts,
     * visibilities, in that order. Returns false when the file cannot be written; error (when
     * given) then says why.
     */
    [[nodiscard]] bool save(const QString &dataFolder, QString *error = nullptr) const;
};

} // namespace belvira
