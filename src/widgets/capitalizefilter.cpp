#include "capitalizefilter.h"

#include "editguard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace belvira {

QChar turkishCapital(QChar c)
{
    // The small letters whose capitals are not their ASCII ones, at the place of each capital.
    static const QString smalls = QStringLiteral("iıçğöşü");
    static const QString capitals = QStringLiteral("İIÇĞÖŞÜ");
    if (const qsizetype at = smalls.indexOf(c); at >= 0)
        return capitals.at(at);
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QChar(c.unicode() - u'a' + u'A');
    return c;
}

CapitalizeFilter::CapitalizeFilter(QObject *parent)
    : QObject(parent)
{
}

bool CapitalizeFilter::isWordStart(const QString &text, int position)
{
    if (position <= 0)
        return true;
    const QChar before = text.at(position - 1);
    return before == QLatin1Char(' ') || before == QLatin1Char('.');
}

namespace {

/** The text of the edit and where a typed character would go (a selection is replaced). */
bool insertionPoint(QObject *watched, QString *text, int *position)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        *text = edit->text();
        *position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        return true;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
        *text = memo->toPlainText();
        *position = memo->textCursor().selectionStart();
        return true;
    }
    return false;
}

} // namespace

bool CapitalizeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_resending)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QChar typed = typedCharacter(key);
    if (typed.isNull())
        return QObject::eventFilter(watched, event);

    const QChar capital = turkishCapital(typed);
    QString text;
    int position = 0;
    if (capital == typed || !insertionPoint(watched, &text, &position)
        || !isWordStart(text, position))
        return QObject::eventFilter(watched, event);

    // The edit receives the capital as if it had been typed, so its own key handling (limits,
    // key filters, change signals) runs on it as on any other key.
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(capital),
        key->isAutoRepeat(), ushort(key->count()));
    m_resending = true;
    QCoreApplication::sendEvent(watched, &replaced);
    m_resending = false;
    return true;
}

} // namespace belvira
