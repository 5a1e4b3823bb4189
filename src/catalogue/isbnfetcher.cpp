/*
 * Runs the editor's "Bilgileri getir" button: a click writes the typed ISBN into the row and
 * starts a lookup, and a click while one runs cancels it. The task's finished signal resets the
 * button and reports a cancel, a failure or a stale answer; a found book is handed to fill. fill
 * compares each catalogue value with its box, fills empty boxes, and asks once whether to
 * overwrite the ones that differ. done is emitted after every finished lookup, whatever its
 * outcome.
 */
#include "isbnfetcher.h"

#include "bookeditor.h"
#include "dataset.h"
#include "dbedit.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fieldlink.h"
#include "isbnfield.h"

#include <QLabel>
#include <QPushButton>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString FetchText = u"Bilgileri getir"_s;

/** One box to fill: its column, its label for the question, and the value found. */
struct Fill
{
    QString column;
    QString label;
    QString value;
};
} // namespace

IsbnFetcher::IsbnFetcher(BookEditor &editor, QPushButton *button, QLabel *status)
    : QObject(&editor)
    , m_editor(editor)
    , m_button(button)
    , m_status(status)
{
    m_button->setObjectName(u"BtnISBN"_s);
    m_button->setText(FetchText);
    m_button->setToolTip(u"Kitabın bilgilerini ISBN'sinden kütüphane kataloglarında ara"_s);
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, guarded([this] { clicked(); }));
    connect(&m_task, &IsbnLookupTask::finished, this,
        guarded(
            [this](const QString &isbn, const LookupResult &result) { finished(isbn, result); }));
}

void IsbnFetcher::setSettings(std::function<IsbnLookupSettings()> settings)
{
    m_settings = std::move(settings);
}

IsbnLookupSettings IsbnFetcher::settings() const
{
    // Without a settings function the lookup uses default-constructed settings.
    return m_settings ? m_settings() : IsbnLookupSettings();
}

void IsbnFetcher::clicked()
{
    // One button both starts and stops, and showRunning swaps its text to match.
    if (m_task.isRunning())
        m_task.cancel();
    else
        fetch();
}

bool IsbnFetcher::fetch()
{
    IsbnField *box = m_editor.isbnField();
    // A refused ISBN has already been reported by the box itself, so nothing more is said here.
    if (!box->commit())
        return false;
    // An inactive or empty dataset counts as having no ISBN, which leads to the hint below.
    const QString isbn = m_editor.dataset().isActive() && !m_editor.dataset().isEmpty()
        ? m_editor.dataset().asString(u"ISBN"_s)
        : QString();
    if (isbn.isEmpty()) {
        dialogs().information(&m_editor,
            u"Önce kitabın ISBN'sini yazın ya da barkodunu okutun; bilgiler ISBN ile aranır."_s,
            u"Bilgileri getir"_s);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // When the task will not start, the button keeps its fetch text.
    if (!m_task.start(isbn, settings().servers))
        return false;
    showRunning(true);
    m_status->setText(u"%1 katalog sunucularında aranıyor…"_s.arg(isbn));
    return true;
}

void IsbnFetcher::showRunning(bool running)
{
    m_button->setText(running ? u"Vazgeç"_s : FetchText);
    m_button->setToolTip(running
            ? u"Aramayı bırak"_s
            : u"Kitabın bilgilerini ISBN'sinden kütüphane kataloglarında ara"_s);
}

void IsbnFetcher::finished(const QString &isbn13, const LookupResult &result)
{
    showRunning(false);
    m_status->clear();
    if (result.status == LookupResult::Status::Cancelled) {
        m_status->setText(u"Arama bırakıldı."_s);
    } else if (result.status != LookupResult::Status::Found) {
        dialogs().message(&m_editor, u"Bilgileri getir"_s, result.message(isbn13),
            result.status == LookupResult::Status::NotFound ? Dialogs::Icon::Information
                                                            : Dialogs::Icon::Warning,
            QMessageBox::Ok);
    } else if (m_editor.dataset().isEmpty() || m_editor.dataset().asString(u"ISBN"_s) != isbn13) {
        // The teacher went on to another book meanwhile: this answer is not for it.
        m_status->setText(u"%1 için gelen bilgiler, kayıt değiştiği için yazılmadı."_s.arg(isbn13));
    } else {
        fill(result.details, result.server);
    }
    // Emitted for all four outcomes, including a cancel or a stale answer.
    Q_EMIT done();
}

void IsbnFetcher::fill(const BookDetails &book, const QString &server)
{
    const auto number = [](int n) {
        // A year or page count of zero or below gives empty text, and the loop below skips empty
        // values.
        return n > 0 ? QString::number(n) : QString();
    };
    const QVector<Fill> found = {
        { u"KitapAdi"_s, u"Kitabın adı"_s, book.title },
        { u"Yazari"_s, u"Yazarı"_s, book.author },
        { u"Ceviren"_s, u"Çeviren"_s, book.translator },
        { u"BasimYili"_s, u"Basım yılı"_s, number(book.year) },
        { u"Sayfa"_s, u"Sayfası"_s, number(book.pages) },
    };
    QVector<std::pair<DBEdit *, QString>> empty;
    QVector<std::pair<DBEdit *, QString>> differing;
    QStringList lines;
    for (const Fill &f : found) {
        DBEdit *edit = m_editor.fieldEdit(f.column);
        if (!edit || f.value.isEmpty())
            continue;
        QString value = f.value;
        // The value is cut to the column's size; e.g. a 60-character title becomes 50 characters
        // for a size of 50.
        if (const FieldDef *def = edit->link().field(); def && def->size > 0)
            value = value.left(def->size);
        // A box that already holds the same text after trimming is left alone and not counted as
        // differing.
        const QString now = edit->text().trimmed();
        if (now.isEmpty())
            empty.append({ edit, value });
        else if (now != value) {
            differing.append({ edit, value });
            lines.append(u"%1: \"%2\" yerine \"%3\""_s.arg(f.label, now, value));
        }
    }
    bool overwrite = false;
    // All differing boxes go into one question; No, or no differing boxes, fills only the empty
    // ones.
    if (!differing.isEmpty()) {
        overwrite = dialogs().message(&m_editor, u"Bilgileri getir"_s,
                        u"Şu kutular dolu ve katalogda başka yazıyor:\n\n%1\n\nKatalogdaki "
                        "bilgiler bunların yerine yazılsın mı? (Hayır: yalnızca boş kutular "
                        "doldurulur.)"_s.arg(lines.join(u'\n')),
                        Dialogs::Icon::Question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    if (overwrite)
        empty += differing;
    int written = 0;
    for (const auto &[edit, value] : std::as_const(empty)) {
        // A write the row refuses leaves that box out of the count, so all refused writes give the
        // "nothing written" text.
        if (edit->link().writeValue(value)) {
            edit->refresh();
            ++written;
        }
    }
    QString text = written > 0 ? u"Bilgiler %1 kataloğundan alındı."_s.arg(server)
                               : u"%1 kataloğunda kitap bulundu; boş kutu kalmadığı için bir şey "
                                 "yazılmadı."_s.arg(server);
    // The book's kind ("Türü") is not the place of publication, so the place is only shown.
    if (!book.place.isEmpty())
        text += u" Basım yeri: %1."_s.arg(book.place);
    m_status->setText(text);
}

} // namespace belvira
