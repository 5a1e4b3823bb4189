#pragma once

#include <QWidget>

namespace belvira {

/**
 * One content page of the main window (book list, archive, lending, statistics, members,
 * members' books). The main window shows one at a time; the page itself knows which
 * datasets to reopen and which controls to refresh.
 */
class Page : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    /** Called by the main window right after the page was made visible by a page command. */
    virtual void activate() { }
    /** The page's rules of the idle pass (enabled / visible states of its controls). */
    virtual void updateIdleState() { }
};

} // namespace belvira
