#include "archivecommands.h"

#include "circulation.h"
#include "currentrow.h"
#include "dataset.h"
#include "dialogs.h"
#include "librarydata.h"

#include <functional>

namespace belvira::archivecommands {

namespace {
/**
 * The shape every archive command shares: a pending row is settled first; nothing to act on
 * (an empty list, a new row left empty) beeps; otherwise the question about the current
 * title, and the action only on Yes.
 */
bool askThen(
    QWidget *parent, Dataset &source, const QString &fixedText, const std::function<void()> &action)
{
    if (!settleCurrentRow(source)) {
        dialogs().beep();
        return false;
    }
    const QString title = source.asString(QStringLiteral("KitapAdi"));
    if (!dialogs().confirm(parent, circulation::titleQuestion(title, fixedText)))
        return false;
    action();
    return true;
}
} // namespace

QString sendQuestionText()
{
    return QStringLiteral(" adlı kitap Arşive gönderilsin mi?");
}

QString deleteQuestionText()
{
    return QStringLiteral(" adlı kitap zayi listesin silinsin mi?");
}

QString restoreQuestionText()
{
    return QStringLiteral(" adlı kitap listeye tekrar yüklensin mi?");
}

bool hasCurrentBook(const Dataset &source)
{
    return source.isActive() && !source.isEmpty() && source.recNo() > 0;
}

bool ArsiveGonderExecute(LibraryData &data, QWidget *parent)
{
    return askThen(parent, data.query1(), sendQuestionText(),
        [&data] { circulation::archive(data, data.query1()); });
}

bool UyeArsiv1Execute(LibraryData &data, QWidget *parent)
{
    return askThen(parent, data.qOdunc(), sendQuestionText(),
        [&data] { circulation::archive(data, data.qOdunc()); });
}

bool ArsivSilExecute(LibraryData &data, QWidget *parent)
{
    return askThen(parent, data.qZayi(), deleteQuestionText(), [&data] { data.qZayi().remove(); });
}

bool ArsivGeriYukleExecute(LibraryData &data, QWidget *parent)
{
    return askThen(parent, data.qZayi(), restoreQuestionText(),
        [&data] { circulation::restoreFromArchive(data); });
}

} // namespace belvira::archivecommands
