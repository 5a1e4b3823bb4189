#pragma once

#include <QObject>

namespace belvira {

/**
 * The Turkish capital of a character as the Turkish Windows code page knows it: i → İ,
 * ı → I, ç → Ç, ğ → Ğ, ö → Ö, ş → Ş, ü → Ü, a–z → A–Z; anything else is returned unchanged.
 */
QChar turkishCapital(QChar c);

/**
 * Word-start capitalisation for QLineEdit and QPlainTextEdit: a character typed at the start
 * of the text, or right after a blank or a full stop, goes in as its Turkish capital.
 * Install it on any number of edits with installEventFilter().
 */
class CapitalizeFilter : public QObject
{
    Q_OBJECT

public:
    explicit CapitalizeFilter(QObject *parent = nullptr);

    /** True when a character typed into text at position would be capitalised. */
    static bool isWordStart(const QString &text, int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_resending = false;
};

} // namespace belvira
