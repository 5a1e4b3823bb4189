#pragma once

class QWidget;

namespace belvira {

/** Shows widget's text in the bold weight of its own font (size and family kept). */
void makeBold(QWidget *widget);

} // namespace belvira
