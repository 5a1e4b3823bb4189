#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace belvira {

/**
 * A box for a network port: digits only (DigitsOnlyFilter), five of them at most, narrow,
 * with the port used when it is left empty shown as its placeholder.
 */
QLineEdit *createPortEdit(const QString &objectName, int defaultPort, QWidget *parent);

} // namespace belvira
