#pragma once

#include <QList>
#include <QObject>
#include <QPair>

class QAbstractButton;
class QAction;

namespace belvira {

class Page;

/**
 * Recomputes the enabled and visible state of the main window's controls once each time the
 * event queue has emptied after user activity, the way the program's idle pass always has:
 * first the shell's own rules, then every page's updateIdleState(), so each page keeps its
 * rules in one place. Properties are only written when they change, so a pass that finds
 * nothing to do causes no repaint and no new events.
 */
class IdlePass : public QObject
{
    Q_OBJECT

public:
    /** The shell controls the pass decides on. */
    struct Controls
    {
        QList<QPair<QAbstractButton *, Page *>> pageButtons; ///< each button and its page
        QAbstractButton *startButton = nullptr;
        QWidget *leftPanel = nullptr;
        QAction *startEntry = nullptr;
        QList<QAction *> startedEntries; ///< open only once the program is started
        QList<Page *> pages;
    };

    explicit IdlePass(Controls controls, QObject *parent = nullptr);

    /**
     * From now on runs the pass whenever the event loop is about to wait after input, focus,
     * show or hide events. Also runs one pass at once.
     */
    void start();
    bool isStarted() const { return m_started; }

    /** One pass, now. */
    void run();
    /** How many passes have run (diagnostics and tests). */
    int runCount() const { return m_runCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runIfDirty();

    Controls m_controls;
    bool m_started = false;
    bool m_dirty = false;
    int m_runCount = 0;
};

} // namespace belvira
