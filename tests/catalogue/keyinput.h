#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace belvira::test {

/** One key press and release carrying text, as a keyboard with that key would send them. */
inline void pressKey(QWidget *widget, int key, const QString &text = QString(),
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

/** Types text key by key, Turkish letters included (QTest::keyClicks knows only Latin-1). */
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const int key = upper.unicode() < 0x80 ? upper.unicode() : int(Qt::Key_unknown);
        pressKey(widget, key, QString(c));
    }
}

} // namespace belvira::test
