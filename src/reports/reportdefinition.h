#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QVector>

namespace belvira {

/** One printed column: its caption in the header strip and the field whose value it prints. */
struct ReportColumn
{
    QString caption;
    QString field;
    double left = 0; ///< mm from the band's left edge
    double width = 0; ///< mm; 0 runs to the band's right edge
    Qt::Alignment alignment = Qt::AlignLeft;
    /** Font height of the values, in pixels at 96 dpi (0: the report's detail height). */
    double fontHeight = 0;
    /** A value equal to the one in the row above is left blank. */
    bool blankRepeats = false;
};

/**
 * A printed list as data: paper, margins, the bands and their texts, and the columns.
 * Millimetres are measured from the left and top of the page's printable area; font heights
 * are pixels at 96 dpi, so 16 is 12 pt. One renderer draws every definition.
 */
struct ReportDefinition
{
    enum class Title {
        /** The school name, the class and list title, and the print date over the strip. */
        SchoolAndList,
        /** A fixed heading in a framed box over a black strip with white captions. */
        BoxedHeading
    };

    QString name; ///< RKitap, RUye, …
    QString dataSource; ///< DBKitap, DBUye, …
    QString datasetName; ///< the main window's dataset it runs over: Query1, QUye, …
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; ///< left, top, right, bottom in mm
    double bandWidth = 0;

    Title title = Title::SchoolAndList;
    QString heading; ///< the fixed heading of a BoxedHeading title
    double titleHeight = 27;
    double schoolTop = 2;
    double listTop = 11;
    double dateTop = 14.6;
    double stripTop = 19.3;
    double stripHeight = 6.4;
    double captionTop = 20;
    double captionFontHeight = 13;

    double detailHeight = 5;
    double detailFontHeight = 13;
    double footerHeight = 6;
    double footerFontHeight = 12;

    QVector<ReportColumn> columns;

    /** US Letter in the report's orientation with its margins. */
    QPageLayout pageLayout() const;
    /** The right edge of a column in mm from the band's left edge. */
    double columnRight(const ReportColumn &column) const;
};

/** The seven printed lists of the program. */
namespace reportdefs {
ReportDefinition books(); ///< RKitap over Query1
ReportDefinition members(); ///< RUye over QUye
ReportDefinition archive(); ///< RArsiv over QZayi
ReportDefinition loans(); ///< ROdunc over QOdunc
ReportDefinition readers(); ///< RSayi1 over QSayi1
ReportDefinition mostRead(); ///< RSayi3 over QSayi3
ReportDefinition bookDetails(); ///< RDetay over Query1
QVector<ReportDefinition> all();
} // namespace reportdefs

/** Points of a font height given in pixels at 96 dpi. */
inline double pointsOfHeight(double height)
{
    return height * 72.0 / 96.0;
}

} // namespace belvira
