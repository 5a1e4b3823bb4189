#pragma once

class QColor;
class QWidget;

namespace belvira {

/**
 * Paints the part of an edit that text is typed on (its palette's Base) in colour: the
 * editors' yellow for the field being typed in, a grey for a box that cannot be typed into.
 */
void setFieldColour(QWidget *field, const QColor &colour);

} // namespace belvira
