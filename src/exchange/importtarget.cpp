/*
 * Describes the two import targets, books in Liste and members in Uyeler, as ordered lists of
 * ImportColumn. Each column takes its field definition from the library schema through
 * schemaField. Its header list starts with the store's column name and its label, followed by
 * alternative header texts. The targets also name the key field, the tables where an existing key
 * is looked up, and whether keys are zero-filled.
 */
#include "importtarget.h"

#include "libraryschema.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// Scans libraryTables for the table and field; when either is not found, it returns a FieldDef
// holding only the name, with its other members at their defaults.
FieldDef schemaField(const QString &table, const QString &name)
{
    const QVector<TableDef> tables = libraryTables();
    for (const TableDef &t : tables) {
        if (t.name == table) {
            if (const FieldDef *f = t.field(name))
                return *f;
        }
    }
    return FieldDef { name };
}

ImportColumn column(const QString &table, const QString &name, const QString &label,
    const QStringList &otherHeaders)
{
    // The Yazari column, for example, accepts the headers "Yazari", "Yazarı" and "Yazar".
    return { schemaField(table, name), label, QStringList { name, label } + otherHeaders };
}
} // namespace

// Returns the index of the first column whose field name equals keyField, or -1 when none does;
// for books this is 0.
int ImportTarget::keyColumn() const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.name == keyField)
            return i;
    }
    return -1;
}

ImportTarget ImportTarget::books()
{
    const QString t = u"Liste"_s;
    ImportTarget target;
    target.table = t;
    // This order is also the order assumed for the fields of a file that has no header row.
    target.columns = {
        column(t, u"DemirbasNo"_s, u"D.baş No"_s, { u"Demirbaş No"_s, u"Demirbaş"_s }),
        column(t, u"KitapAdi"_s, u"Kitabın Adı"_s, { u"Kitap Adı"_s, u"Adı"_s }),
        column(t, u"Yazari"_s, u"Yazarı"_s, { u"Yazar"_s }),
        column(t, u"Ceviren"_s, u"Çeviren"_s, {}),
        column(t, u"BasimYeri"_s, u"Türü"_s, { u"Tür"_s }),
        column(t, u"CiltSayisi"_s, u"Cilt S."_s, { u"Cilt Sayısı"_s }),
        column(t, u"Adet"_s, u"Adet"_s, {}),
        column(t, u"BasimYili"_s, u"B. Yılı"_s, { u"Basım Yılı"_s }),
        column(t, u"Fiyat"_s, u"Fiyatı"_s, { u"Fiyat"_s }),
        column(t, u"Ebat"_s, u"Ebatları"_s, { u"Ebat"_s }),
        column(t, u"Sayfa"_s, u"Sayfası"_s, { u"Sayfa Sayısı"_s }),
        column(t, u"ISBN"_s, u"ISBN"_s, { u"ISBN-13"_s, u"ISBN-10"_s, u"ISBN No"_s }),
    };
    target.keyField = u"DemirbasNo"_s;
    // A book stands in exactly one of the three tables: its number is taken in any of them.
    target.keyTables = { u"Liste"_s, u"Odunc"_s, u"Zayi"_s };
    // Only books set this flag; member numbers keep the default of false.
    target.zeroFillKey = true;
    return target;
}

ImportTarget ImportTarget::members()
{
    const QString t = u"Uyeler"_s;
    ImportTarget target;
    target.table = t;
    target.columns = {
        column(t, u"UyeNo"_s, u"Üye No"_s, { u"Numara"_s, u"No"_s, u"Öğrenci No"_s }),
        column(t, u"UyeAdi"_s, u"Adı Soyadı"_s, { u"Ad Soyad"_s, u"Adı"_s, u"Ad"_s, u"İsim"_s }),
        column(t, u"UyeAdres"_s, u"Adresi"_s, { u"Adres"_s }),
        column(t, u"UyeAciklama"_s, u"Uyarı Notu"_s, { u"Açıklama"_s, u"Not"_s }),
    };
    target.keyField = u"UyeNo"_s;
    // Member numbers are checked for duplicates only against Uyeler.
    target.keyTables = { u"Uyeler"_s };
    return target;
}

} // namespace belvira
