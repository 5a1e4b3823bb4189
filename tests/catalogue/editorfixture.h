#pragma once

#include "bookeditor.h"
#include "connection.h"
#include "dbedit.h"
#include "isbnfield.h"
#include "keyinput.h"
#include "librarydata.h"
#include "scripteddialogs.h"
#include "testdata.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>


namespace belvira::test {


/** The editor, shown and active, on a library of three full books. */
struct EditorFixture
{
    QTemporaryDir dir;
    std::unique_ptr<LibraryData> data;
    std::unique_ptr<BookEditor> editor;
    test::ScriptedDialogs dialogs;

    explicit EditorFixture(int books = 3)
    {
        data = std::make_unique<LibraryData>(dir.path());
        for (int n = 1; n <= books; ++n)
            test::insertBook(data->connection(), "Liste", test::fullBook(n));
        data->openShared();
        editor = std::make_unique<BookEditor>(data->query1());
    }
    bool show()
    {
        editor->show();
        editor->activateWindow();
        // Active for the widgets too, so that focus changes send their events.
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == editor.get(); });
    }

    Dataset &query1() { return data->query1(); }
    DBEdit *field(const char *column) const { return editor->fieldEdit(column); }
    QToolButton *button(int n) const
    {
        return editor->findChild<QToolButton *>(QString("ToolButton%1").arg(n));
    }
    void click(int n) { QTest::mouseClick(button(n), Qt::LeftButton); }
    QVariant stored(const char *column, const QString &where)
    {
        return data->connection().scalar(
            QString("SELECT %1 FROM Liste WHERE %2").arg(column, where));
    }
    int storedCount() { return data->connection().scalar("SELECT COUNT(*) FROM Liste").toInt(); }
    /** Replaces a field's text by typing, as a user who selected it all would. */
    void retype(const char *column, const QString &keys)
    {
        DBEdit *edit = field(column);
        edit->setFocus();
        edit->selectAll();
        typeKeys(edit, keys);
    }
};

const QStringList Columns = { "DemirbasNo", "KitapAdi", "Yazari", "Ceviren", "BasimYeri", "Sayfa",
    "CiltSayisi", "Adet", "BasimYili", "Fiyat", "Ebat" };

} // namespace belvira::test
