/*
 * Builds cell formatters from numeric display patterns. numberPattern reads the pattern once,
 * counting placeholders, and returns a lambda holding those counts and the trailing literal text.
 * Every call then rounds the value to the pattern's decimals and pads or trims digits to fit.
 */
#include "gridcolumn.h"

#include <QLocale>
#include <cmath>

namespace belvira {

GridColumn::Formatter GridColumn::numberPattern(const QString &pattern)
{
    // The scan stops at the first other character, or at a second '.', which then starts the
    // literal.
    int end = 0;
    int integerZeros = 0;
    int decimals = 0;
    int decimalZeros = 0;
    bool afterPoint = false;
    for (; end < pattern.size(); ++end) {
        const QChar c = pattern.at(end);
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (afterPoint) {
                ++decimals;
                if (c == QLatin1Char('0'))
                    decimalZeros = decimals;
            } else if (c == QLatin1Char('0')) {
                ++integerZeros;
            }
        } else {
            break;
        }
    }
    const QString literal = pattern.mid(end);

    return [=](const QVariant &value) -> QString {
        if (value.isNull() || !value.isValid())
            return QString();
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(std::fabs(number) * scale) / scale;
        const qlonglong whole = static_cast<qlonglong>(rounded);

        // With no integer '0', a zero whole part gives no digits: 0.5 with "#.#" reads ".5".
        QString text = (whole == 0 && integerZeros == 0) ? QString() : QString::number(whole);
        if (text.size() < integerZeros)
            text = QString(integerZeros - text.size(), QLatin1Char('0')) + text;

        QString fraction;
        if (decimals > 0) {
            const qlonglong digits = std::llround((rounded - double(whole)) * scale);
            fraction = QString::number(digits).rightJustified(decimals, QLatin1Char('0'));
            // Trailing zeros go only down to decimalZeros: 3.1 with "0.0#" gives digits 10,
            // fraction "10", then "1".
            while (fraction.size() > decimalZeros && fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
        }
        if (!fraction.isEmpty())
            text += QLocale().decimalPoint() + fraction;
        // The sign follows the rounded value, so -0.001 with "0.00" reads "0.00" without a minus.
        if (number < 0 && rounded != 0)
            text.prepend(QLatin1Char('-'));
        return text + literal;
    };
}

} // namespace belvira
