/*
 * Turns the seven printed lists into data for one renderer: page layout, band heights and column
 * positions. list() fills the fields every definition shares, statistics() adds the layout of the
 * two count lists, and each list then gives its columns as caption, field, left edge and width in
 * mm, alignment and, for some, a font height or blank repeats. all() gathers the seven in a fixed
 * order.
 */
#include "reportdefinition.h"

#include <QPageSize>

namespace belvira {

using namespace Qt::StringLiterals;

QPageLayout ReportDefinition::pageLayout() const
{
    // Every list is on US Letter whatever its orientation, and its margins are read as
    // millimetres.
    return QPageLayout(QPageSize(QPageSize::Letter), orientation, margins, QPageLayout::Millimeter);
}

double ReportDefinition::columnRight(const ReportColumn &column) const
{
    // A column of width 0 ends at the band's right edge: the members' address column, starting at
    // 89, runs to 175.9.
    return column.width > 0 ? column.left + column.width : bandWidth;
}

namespace reportdefs {

namespace {
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Right = Qt::AlignRight;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;

// Fills the shared fields; the band heights keep the struct's defaults until a caller changes
// them.
ReportDefinition list(const QString &name, const QString &source, const QString &dataset,
    QPageLayout::Orientation orientation, const QMarginsF &margins, double bandWidth)
{
    ReportDefinition d;
    d.name = name;
    d.dataSource = source;
    d.datasetName = dataset;
    d.orientation = orientation;
    d.margins = margins;
    d.bandWidth = bandWidth;
    return d;
}

const QMarginsF ListMargins(20, 15, 20, 10);
const QMarginsF StatisticsMargins(30, 20, 30, 10);

/** The statistics lists: lower title lines, taller rows, a smaller footer. */
ReportDefinition statistics(const QString &name, const QString &source, const QString &dataset)
{
    // Both statistics lists share portrait paper, the wider margins and a 155.9 mm band, each with
    // its own name, source and dataset.
    ReportDefinition d
        = list(name, source, dataset, QPageLayout::Portrait, StatisticsMargins, 155.9);
    d.listTop = 10;
    d.dateTop = 13.6;
    d.detailHeight = 6;
    d.footerFontHeight = 11;
    return d;
}
} // namespace

ReportDefinition books()
{
    ReportDefinition d
        = list(u"RKitap"_s, u"DBKitap"_s, u"Query1"_s, QPageLayout::Portrait, ListMargins, 175.9);
    // Only the DemirbasNo column blanks repeats: a row whose number prints the same as the one
    // above leaves it empty.
    d.columns = {
        { u"D.baş No"_s, u"DemirbasNo"_s, 6, 19, Left, 0, true },
        { u"Kitap Adı"_s, u"KitapAdi"_s, 27, 55, Left },
        { u"Yazarı"_s, u"Yazari"_s, 84, 61, Left },
        { u"Türü"_s, u"BasimYeri"_s, 147, 28, Left },
    };
    return d;
}

ReportDefinition members()
{
    ReportDefinition d
        = list(u"RUye"_s, u"DBUye"_s, u"QUye"_s, QPageLayout::Portrait, ListMargins, 175.9);
    // The address runs to the band's right edge (width 0) in an 11-pixel font, which
    // pointsOfHeight makes 8.25 pt.
    d.columns = {
        { u"Üye No"_s, u"UyeNo"_s, 4, 21, Left },
        { u"Üye Adı"_s, u"UyeAdi"_s, 25, 60, Left },
        { u"Adresi"_s, u"UyeAdres"_s, 89, 0, Left, 11 },
    };
    return d;
}

ReportDefinition archive()
{
    ReportDefinition d
        = list(u"RArsiv"_s, u"DBArsiv"_s, u"QZayi"_s, QPageLayout::Portrait, ListMargins, 175.9);
    d.columns = {
        { u"D.baş No"_s, u"DemirbasNo"_s, 6, 20, Left },
        { u"Kitap Adı"_s, u"KitapAdi"_s, 30, 54, Left },
        { u"Yazarı"_s, u"Yazari"_s, 87, 59, Left },
        { u"Türü"_s, u"BasimYeri"_s, 149, 26, Left },
    };
    return d;
}

ReportDefinition loans()
{
    ReportDefinition d
        = list(u"ROdunc"_s, u"DBOdunc"_s, u"QOdunc"_s, QPageLayout::Landscape, ListMargins, 239.4);
    // Landscape with a 239.4 mm band, and the school and list lines sit higher: at 1 and 9 mm
    // instead of 2 and 11.
    d.schoolTop = 1;
    d.listTop = 9;
    d.columns = {
        { u"Üye No"_s, u"OgrenciNo"_s, 1, 9, Right },
        { u"Adı Soyadı"_s, u"OgrenciAdi"_s, 20, 35, Left },
        { u"Aldığı Tarih"_s, u"ATarih"_s, 56, 24, Left },
        { u"İade Tarihi"_s, u"VTarih"_s, 81, 20, Left },
        { u"Gecikme"_s, u"Fark"_s, 102, 20, Left },
        { u"D.Baş No"_s, u"DemirbasNo"_s, 121, 15, Centre },
        { u"Kitap Adı"_s, u"KitapAdi"_s, 139, 66, Left },
        { u"Türü"_s, u"BasimYeri"_s, 206, 32, Left },
    };
    return d;
}

ReportDefinition readers()
{
    ReportDefinition d = statistics(u"RSayi1"_s, u"DBSayi1"_s, u"QSayi1"_s);
    d.columns = {
        { u"Üyenin; Adı Soyadı"_s, u"OgrenciAdi"_s, 7, 48, Left },
        { u"Okuduğu Kitap Sayısı"_s, u"Expr1001"_s, 67, 23, Centre },
    };
    return d;
}

ReportDefinition mostRead()
{
    ReportDefinition d = statistics(u"RSayi3"_s, u"DBSayi3"_s, u"QSayi3"_s);
    d.columns = {
        { u"Kitap Adı"_s, u"KitapAdi"_s, 10, 61, Left },
        { u"Okunma Sayısı"_s, u"Expr1001"_s, 79, 21, Centre },
    };
    return d;
}

ReportDefinition bookDetails()
{
    ReportDefinition d = list(u"RDetay"_s, u"DBDetay"_s, u"Query1"_s, QPageLayout::Landscape,
        QMarginsF(10, 10, 10, 10), 259.4);
    // A boxed heading replaces the school title, so the title band shrinks from 27 to 17 mm and
    // its strip and captions move up with it.
    d.title = ReportDefinition::Title::BoxedHeading;
    d.heading = u"Demirbaş Kitap Detayları"_s;
    d.titleHeight = 17;
    d.stripTop = 11;
    d.stripHeight = 6;
    d.captionTop = 11.5;
    d.captionFontHeight = 12;
    // Rows of 4 mm instead of 5 fit more of them on each page.
    d.detailHeight = 4;
    d.detailFontHeight = 12;
    d.footerFontHeight = 11;
    d.columns = {
        { u"D.baş No"_s, u"DemirbasNo"_s, 0, 13, Left },
        { u"Kitap Adı"_s, u"KitapAdi"_s, 16, 51, Left },
        { u"Yazarı"_s, u"Yazari"_s, 69, 40, Left },
        { u"Çeviren"_s, u"Ceviren"_s, 112, 39, Left },
        { u"Türü"_s, u"BasimYeri"_s, 153, 26, Left },
        { u"Adet"_s, u"Adet"_s, 181, 8, Centre },
        { u"Cilt S."_s, u"CiltSayisi"_s, 191, 10, Centre },
        { u"Basım Yılı"_s, u"BasimYili"_s, 203, 16, Centre },
        { u"Fiyatı"_s, u"Fiyat"_s, 222, 14, Left },
        { u"Ebat"_s, u"Ebat"_s, 237, 10, Left },
        { u"Sayfa"_s, u"Sayfa"_s, 247, 10, Right },
    };
    return d;
}

QVector<ReportDefinition> all()
{
    // The order here is the order callers get the seven lists in.
    return { books(), members(), archive(), loans(), readers(), mostRead(), bookDetails() };
}

} // namespace reportdefs
} // namespace belvira
