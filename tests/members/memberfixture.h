#pragma once

#include "librarydata.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace belvira::test {

/**
 * A fresh Data.mdb in its own temporary folder with these members in Uyeler (number and
 * name; address "Adres n", note "Not n" for member n), and QUye opened on it.
 */
class MemberFixture
{
public:
    using Member = QPair<int, QString>;

    explicit MemberFixture(const QList<Member> &members = standardMembers());
    ~MemberFixture();

    /** 12 Ayşe, 120 ışıl, 1234 Işın, 3 İsmail, 512 ismet, 21 "Deniz" Ak. */
    static QList<Member> standardMembers();

    LibraryData &data() { return *m_data; }
    Dataset &members() { return m_data->qUye(); }

    /** Member numbers as the store holds them, in number order. */
    QList<int> storedNumbers();
    /** One column of the member with that number, straight from the store. */
    QVariant stored(int number, const QString &column);
    int storedCount();

    /** The numbers QUye shows, in its current order. */
    QList<int> shownNumbers();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LibraryData> m_data;
};

/** One key press and release carrying text, as a keyboard with that key sends them. */
void pressKey(QWidget *widget, int key, const QString &text = QString(),
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
/** Types text character by character (Turkish letters too, unlike QTest::keyClicks). */
void typeText(QWidget *widget, const QString &text);

} // namespace belvira::test
