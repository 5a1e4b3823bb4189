#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace belvira {

/**
 * The multi-line counterpart of Cp1254Validator: whatever brings into a text box something a
 * settings file in code page 1254 cannot keep, the box stays at its last accepted text and
 * the user is told which character was refused. A key that would type one is swallowed;
 * anything else (a paste, a drop, an input method) is taken back within the change's own
 * undo step, so undo never brings it back. Line breaks pass: each line of the box is a line
 * of its own in the file.
 */
class Cp1254TextGuard : public QObject
{
    Q_OBJECT

public:
    /** Guards edit for its whole life (the guard is its child). */
    static void install(QPlainTextEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Cp1254TextGuard(QPlainTextEdit *edit);
    void check();
    void tell(const QString &character);

    QPlainTextEdit *m_edit;
    QString m_accepted;
    bool m_restoring = false;
    bool m_telling = false;
};

} // namespace belvira
