#include "bookmove.h"

#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "libraryschema.h"

#include <QPointer>

namespace belvira {

namespace {
bool isCountColumn(const QString &column)
{
    return column == QLatin1String("CiltSayisi") || column == QLatin1String("Adet")
        || column == QLatin1String("BasimYili");
}

QVariant copiedValue(const Dataset &source, const QString &column)
{
    if (isCountColumn(column))
        return source.asInteger(column);
    // Everything else goes through its text, so an empty page count stays empty.
    return source.asString(column);
}

/**
 * Copies one book column; a value the target cannot hold unchanged (a number too large, text
 * in a number column) stops the move, naming the book and the column.
 */
void copyColumn(const Dataset &source, Dataset &target, const QString &column)
{
    try {
        target.setValue(column, copiedValue(source, column));
    } catch (const DbError &) {
        throw DbError(QStringLiteral("'%1' (%2) kitabının '%3' alanındaki değer (%4) olduğu gibi "
                                     "taşınamıyor; kitap yerinde bırakıldı. Değeri kitap "
                                     "kartında düzeltip yeniden deneyin.")
                          .arg(source.asString(QStringLiteral("KitapAdi")),
                              source.asString(QStringLiteral("DemirbasNo")), column,
                              source.value(column).toString()),
            DbError::Kind::Refused);
    }
}

void setAll(Dataset &target, const ExtraColumns &columns)
{
    for (const auto &[name, value] : columns)
        target.setValue(name, value);
}
} // namespace

void moveBook(Dataset &source, Dataset &target, Placement placement,
    const ExtraColumns &extraBefore, const ExtraColumns &extraAfter,
    const std::function<void()> &alsoInside)
{
    source.checkBrowseMode();
    if (!source.isActive() || source.isEmpty())
        throw DbError(QStringLiteral("%1: taşınacak kitap yok").arg(source.objectName()));
    if (!target.isActive())
        target.open();
    target.checkBrowseMode();

    const Dataset::RowSnapshot sourceRow = source.snapshot();
    qint64 newRowId = 0;
    bool sourceDeleted = false;
    // The store rolls back with tx; the result sets are put back the way the store is.
    auto undo = [&] {
        if (target.state() == Dataset::State::Insert)
            target.cancel();
        target.forget(newRowId);
        if (sourceDeleted)
            source.restore(sourceRow);
    };
    Transaction tx(source.connection());
    try {
        if (placement == Placement::Append)
            target.append();
        else
            target.insert();
        setAll(target, extraBefore);
        for (const QString &column : bookColumns())
            copyColumn(source, target, column);
        setAll(target, extraAfter);
        target.post();
        newRowId = target.currentRowId();
        if (alsoInside)
            alsoInside();
        source.remove();
        sourceDeleted = true;
        tx.commit();
    } catch (StaleRowError &e) {
        undo();
        // The other list may be as old as the one whose row went.
        e.addReread([list = QPointer<Dataset>(&target)] {
            if (list)
                list->refresh();
        });
        throw;
    } catch (...) {
        undo();
        throw;
    }
}

} // namespace belvira
