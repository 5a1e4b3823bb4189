#include "libraryschema.h"

#include "dialect.h"

namespace belvira {

namespace {
FieldDef text(const char *name, int size)
{
    return { QString::fromLatin1(name), FieldType::Text, size, false };
}
FieldDef integer(const char *name)
{
    return { QString::fromLatin1(name), FieldType::Integer, 0, false };
}
/** The book's ISBN, 13 digits; added after the first stores were made, so it stands last. */
FieldDef isbn()
{
    FieldDef f { QStringLiteral("ISBN"), FieldType::Text, 13, false };
    f.addedLater = true;
    return f;
}
FieldDef date(const char *name)
{
    return { QString::fromLatin1(name), FieldType::Date, 0, false };
}

/** The book record in the order the book tables declare it. */
QVector<FieldDef> bookFields()
{
    return { text("DemirbasNo", 7), text("KitapAdi", 50), integer("CiltSayisi"), integer("Adet"),
        text("Yazari", 50), text("Ceviren", 50), integer("BasimYili"), text("BasimYeri", 30),
        text("Fiyat", 20), text("Ebat", 20), integer("Sayfa") };
}
} // namespace

QStringList bookColumns()
{
    QStringList names;
    for (const FieldDef &f : bookFields())
        names.append(f.name);
    names.append(isbn().name);
    return names;
}

const QStringList &holdStateTexts()
{
    static const QStringList texts = { QStringLiteral("istendi"), QStringLiteral("ayrildi"),
        QStringLiteral("hazir"), QStringLiteral("bitti") };
    return texts;
}

QVector<TableDef> libraryTables()
{
    // Liste declares its columns in its own order; the other book tables follow the record.
    TableDef liste { QStringLiteral("Liste"),
        { text("DemirbasNo", 7), text("KitapAdi", 50), text("Yazari", 50), text("Ceviren", 50),
            integer("Adet"), integer("CiltSayisi"), integer("BasimYili"), text("BasimYeri", 30),
            text("Fiyat", 20), text("Ebat", 20), integer("Sayfa"), text("YedekAlan1", 30),
            isbn() } };

    TableDef zayi { QStringLiteral("Zayi"), liste.fields.mid(0, 11) };
    for (const char *spare : { "YedekAlan1", "YedekAlan2", "YedekAlan3", "YedekAlan4" })
        zayi.fields.append(text(spare, 30));
    zayi.fields.append(isbn());

    TableDef odunc { QStringLiteral("Odunc"),
        { integer("OgrenciNo"), text("OgrenciAdi", 30), date("ATarih"), date("VTarih") } };
    odunc.fields += bookFields();
    odunc.fields.append(isbn());

    TableDef okuma { QStringLiteral("OkumaSayisi"),
        { integer("OgrenciNo"), text("OgrenciAdi", 30), text("KitapAdi", 50), text("BasimYeri", 50),
            integer("Sayfa"), date("Tarih") } };

    TableDef uyeler { QStringLiteral("Uyeler"),
        { integer("UyeNo"), text("UyeAdi", 30), text("UyeAdres", 70),
            { QStringLiteral("UyeAciklama"), FieldType::Memo, 0, false } } };

    // The students' requests for a book from the catalogue, and the holds the teacher keeps.
    // Its rows come from the network: every column is required and held to its kind on
    // either store, so a row one store takes is one the other takes (and a move to the
    // server never stops at a row the class's file kept). The book and the member are not
    // references the store checks: a hold outlives a book sent to the archive.
    TableDef ayirtma { QStringLiteral("Ayirtma"),
        { { QStringLiteral("AyirtmaNo"), FieldType::Integer, 0, false, true, true },
            text("DemirbasNo", 7), integer("UyeNo"), date("Tarih"), text("Durum", 10) },
        true };
    for (FieldDef &f : ayirtma.fields) {
        f.notNull = true;
        f.strict = true;
    }
    ayirtma.fields.last().allowedValues = holdStateTexts();

    return { liste, odunc, zayi, okuma, uyeler, ayirtma };
}

QStringList libraryIndexes(const Dialect &dialect)
{
    // Lists that can grow to hundreds of thousands of rows are read a window at a time in the
    // order of whichever column the user clicked: each of their columns has an order index,
    // which the searches by name share.
    // (Among them the start page's latest returns, read from the end of OkumaSayisi by Tarih.)
    QStringList statements;
    for (const TableDef &table : libraryTables()) {
        if (table.name == QLatin1String("Liste") || table.name == QLatin1String("Uyeler")
            || table.name == QLatin1String("OkumaSayisi")) {
            statements += dialect.createOrderIndexes(table.name, table.fields);
        }
    }
    // The prefix search's own indexes of earlier versions, now served by the order indexes.
    for (const char *old : { "ix_Liste_DemirbasNo_folded", "ix_Liste_KitapAdi_folded",
             "ix_Liste_Yazari_folded", "ix_Uyeler_UyeAdi_folded" })
        statements.append(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(old)));
    // The book list and the archive are read in inventory order (their statements' own order).
    statements.append(dialect.createKeyIndex(QStringLiteral("Liste"), QStringLiteral("DemirbasNo")));
    statements.append(dialect.createKeyIndex(QStringLiteral("Zayi"), QStringLiteral("DemirbasNo")));
    statements.append(
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Odunc_DemirbasNo ON Odunc (DemirbasNo)"));
    // The holds of a book and the open requests of a member.
    statements.append(
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Ayirtma_DemirbasNo ON Ayirtma (DemirbasNo)"));
    statements.append(
        QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Ayirtma_UyeNo ON Ayirtma (UyeNo)"));
    // The reading counts group by name and by title.
    statements.append(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_OkumaSayisi_OgrenciAdi ON OkumaSayisi (OgrenciAdi)"));
    statements.append(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_OkumaSayisi_KitapAdi ON OkumaSayisi (KitapAdi)"));
    return statements;
}

} // namespace belvira
