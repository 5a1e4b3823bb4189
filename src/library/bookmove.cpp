#include "bookmove.h"

#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "libraryschema.h"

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
    Transaction tx(source.connection());
    try {
        if (placement == Placement::Append)
            target.append();
        else
            target.insert();
        setAll(target, extraBefore);
        for (const QString &column : bookColumns())
            target.setValue(column, copiedValue(source, column));
        setAll(target, extraAfter);
        target.post();
        newRowId = target.currentRowId();
        if (alsoInside)
            alsoInside();
        source.remove();
        sourceDeleted = true;
        tx.commit();
    } catch (...) {
        // The store rolls back with tx; put the result sets back the way the store is.
        if (target.state() == Dataset::State::Insert)
            target.cancel();
        target.forget(newRowId);
        if (sourceDeleted)
            source.restore(sourceRow);
        throw;
    }
}

} // namespace belvira
