#pragma once

#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace belvira {

/**
 * Why a text may not stand in an edit: nothing when it may; otherwise the message to show,
 * or an empty one for a beep alone.
 */
using EditTextCheck = std::function<std::optional<QString>(const QString &text)>;

/**
 * Keeps what a line edit holds to what its keys could type, whatever else brings text in (a
 * paste, a drop, undo). A change by the user that check refuses beeps, shows the check's
 * message when it has one, and the edit goes back to its last accepted text. Text set by
 * the program is not checked, but only accepted text is ever put back.
 */
void guardEditText(QLineEdit *edit, EditTextCheck check);

/**
 * The one printable character a key press types; a null QChar for a key that types none (a
 * control key, a Ctrl or Meta combination) or more than one.
 */
QChar typedCharacter(const QKeyEvent *key);

/** Refuses text holding characters no key types (control characters, NUL); beep only. */
std::optional<QString> refuseUntypableCharacters(const QString &text);

} // namespace belvira
