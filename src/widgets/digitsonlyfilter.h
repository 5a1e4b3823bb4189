#pragma once

#include <QObject>
#include <optional>

class QLineEdit;

namespace belvira {

/**
 * Lets only the digits 0–9 and Backspace be typed into an edit: any other character key is
 * swallowed with a beep and the message "Bu alana sadece rakam girebilirsiniz !". Keys that
 * type no character (arrows, Tab, Delete, Escape, Enter) and shortcuts pass untouched.
 */
class DigitsOnlyFilter : public QObject
{
    Q_OBJECT

public:
    explicit DigitsOnlyFilter(QObject *parent = nullptr);

    static QString refusalText();
    /** The message for digits that make a number larger than the box takes. */
    static QString tooLargeText();
    /**
     * Why text may not stand in a digits-only box: nothing for an empty text or a whole
     * number a 32-bit integer holds; the digits-only message for anything but digits; the
     * too-large message for a longer number.
     */
    static std::optional<QString> refusalFor(const QString &text);
    /** Filters edit's keys, and refuses by refusalFor() what comes another way (a paste). */
    static void install(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace belvira
