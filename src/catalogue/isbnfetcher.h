#pragma once

#include "isbnlookupsettings.h"
#include "isbnlookuptask.h"

#include <QObject>
#include <functional>

class QLabel;
class QPushButton;

namespace belvira {

class BookEditor;

/**
 * "Bilgileri getir" (BtnISBN) of the book editor: asks the catalogue servers for the row's
 * ISBN without holding up the window (the button turns into "Vazgeç" meanwhile) and fills the
 * title, author, translator, year and pages into the boxes that are empty. Boxes that already
 * hold something else are only overwritten when the teacher says so.
 */
class IsbnFetcher : public QObject
{
    Q_OBJECT

public:
    IsbnFetcher(BookEditor &editor, QPushButton *button, QLabel *status);

    void setSettings(std::function<IsbnLookupSettings()> settings);
    IsbnLookupSettings settings() const;
    /** Asks for the ISBN in the box (written into the row first); false when it cannot. */
    bool fetch();
    bool isRunning() const { return m_task.isRunning(); }
    void cancel() { m_task.cancel(); }

Q_SIGNALS:
    /** A lookup has ended and its answer (if any) has been filled in or shown. */
    void done();

private:
    void clicked();
    void finished(const QString &isbn13, const LookupResult &result);
    void fill(const BookDetails &book, const QString &server);
    void showRunning(bool running);

    BookEditor &m_editor;
    QPushButton *m_button;
    QLabel *m_status;
    IsbnLookupTask m_task;
    std::function<IsbnLookupSettings()> m_settings;
};

} // namespace belvira
