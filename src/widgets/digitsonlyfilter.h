#pragma once

#include <QObject>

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace belvira
