/*
 * Checks line-edit text against code page 1254: validate() accepts input only when no character
 * falls outside the page, and on refusal queues one warning through dialogs() for the next
 * event-loop turn. createCp1254Edit builds a named QLineEdit that owns such a validator.
 */
#include "cp1254validator.h"

#include "cp1254.h"
#include "dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace belvira {

Cp1254Validator::Cp1254Validator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State Cp1254Validator::validate(QString &input, int &) const
{
    const QString refused = firstCharacterNotInCp1254(input);
    if (refused.isEmpty())
        return Acceptable;
    tell(refused);
    // Invalid makes the line edit reject the change and keep its previous text.
    return Invalid;
}

QString Cp1254Validator::refusalText(const QString &character)
{
    return QStringLiteral("\"%1\" karakteri ayar dosyasına yazılamaz (Türkçe Windows kod "
                          "sayfası 1254 bu karakteri içermiyor); girilmedi.")
        .arg(character);
}

void Cp1254Validator::tell(const QString &character) const
{
    // validate() runs inside the edit's own change; the box waits for the event loop.
    if (m_telling)
        return;
    // The flag drops further refusals until the queued warning has run, so one bad paste gives one
    // message.
    m_telling = true;
    QTimer::singleShot(0, this, [this, character] {
        dialogs().warning(qobject_cast<QWidget *>(parent()), refusalText(character));
        m_telling = false;
    });
}

QLineEdit *createCp1254Edit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setValidator(new Cp1254Validator(edit));
    return edit;
}

} // namespace belvira
