#include "fieldcolour.h"

#include <QPalette>
#include <QWidget>

namespace belvira {

void setFieldColour(QWidget *field, const QColor &colour)
{
    // Focus moves often; a palette set again to what it is would still repaint.
    QPalette palette = field->palette();
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace belvira
