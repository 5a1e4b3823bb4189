#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace belvira {

class Dataset;
class SrDBGrid;

/**
 * Small pieces the statistics page and its sub-pages share: headings, the grid
 * colours, and the whole-number fields (limits and the student number).
 */
namespace statisticsui {

/** The bold title line at the top of a sub-page. */
QLabel *makeHeading(const QString &text, QWidget *parent);

/** A sub-page's layout, its margins set and its heading on top; the caller adds the rest. */
QVBoxLayout *subPageLayout(QWidget *page, const QString &heading);

/** The statistics grids: base $F7DFD6, alternate $F9EAE3, selected row black. */
void styleGrid(SrDBGrid *grid, const QColor &selectedText);

/**
 * Prepares a field that holds a whole number: only digits can be typed (anything else beeps
 * and shows "Bu alana sadece rakam girebilirsiniz !"), and at most as many as a number of the
 * store holds.
 */
void makeDigitsOnly(QLineEdit *edit);

/** The value of text made of digits only and within an integer's range. */
std::optional<int> wholeNumber(const QString &text);

/**
 * Text in a digits-only field that is not a whole number (pasted or dropped letters, more
 * digits than a number holds): beeps, says why (not digits, or too large) and puts back
 * acceptedText without running the field's change handler again.
 */
void refuseText(QLineEdit *edit, const QString &acceptedText);

/**
 * Closes a shared query after writing what was typed into its current row, so that a page
 * switch never drops a correction; throws (and so leaves the query open) when it cannot.
 */
void postAndClose(Dataset &dataset);
/** postAndClose(), then open with the SQL text the query holds. */
void postAndReopen(Dataset &dataset);

} // namespace statisticsui
} // namespace belvira
