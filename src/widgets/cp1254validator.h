#pragma once

#include <QValidator>

class QLineEdit;

namespace belvira {

/**
 * Refuses, where it is typed or pasted, text that a settings file in code page 1254 cannot
 * keep (emoji, Arabic, NUL…), instead of letting it turn into '?' when saved. The user is
 * told which character was refused (once the edit is done, through dialogs()).
 */
class Cp1254Validator : public QValidator
{
    Q_OBJECT

public:
    explicit Cp1254Validator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    /** The message for a refused character. */
    static QString refusalText(const QString &character);

private:
    void tell(const QString &character) const;

    mutable bool m_telling = false;
};

/** A line edit for text kept in a code page 1254 file, with a Cp1254Validator. */
QLineEdit *createCp1254Edit(const QString &objectName, QWidget *parent);

} // namespace belvira
