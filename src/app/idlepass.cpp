/*
 * An application-wide event filter marks the state dirty on input, focus, show, hide and
 * activation events. The dispatcher's aboutToBlock signal then runs one pass if the state is
 * dirty, so any number of events between two waits lead to a single pass. A pass enables each page
 * button while its page is hidden and ties the start button and the menu entries to whether the
 * left panel is hidden. It then lets each page update itself.
 */
#include "idlepass.h"

#include "errorguard.h"
#include "page.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace belvira {

namespace {
template<typename T>
void setEnabledIfChanged(T *control, bool enabled)
{
    if (control && control->isEnabled() != enabled)
        control->setEnabled(enabled);
}

bool marksActivity(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}
} // namespace

IdlePass::IdlePass(Controls controls, QObject *parent)
    : QObject(parent)
    , m_controls(std::move(controls))
{
}

void IdlePass::start()
{
    if (m_started)
        return;
    m_started = true;
    // The filter sees the events of every object in the application, not only those of the main
    // window.
    QCoreApplication::instance()->installEventFilter(this);
    // Without an event dispatcher, no automatic passes happen; only the run() below and explicit
    // calls do.
    if (auto dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdlePass::runIfDirty);
    run();
}

void IdlePass::run()
{
    ++m_runCount;
    for (const auto &[button, page] : std::as_const(m_controls.pageButtons))
        setEnabledIfChanged(button, page->isHidden());

    const bool notStarted = m_controls.leftPanel->isHidden();
    // The start entry follows the start button, and the started entries take the opposite state.
    // Example: while the left panel is hidden, the start button and start entry are enabled and
    // every started entry is disabled.
    setEnabledIfChanged(m_controls.startButton, notStarted);
    setEnabledIfChanged(m_controls.startEntry, m_controls.startButton->isEnabled());
    for (QAction *entry : std::as_const(m_controls.startedEntries))
        setEnabledIfChanged(entry, !m_controls.startButton->isEnabled());

    for (Page *page : std::as_const(m_controls.pages))
        page->updateIdleState();
}

bool IdlePass::eventFilter(QObject *watched, QEvent *event)
{
    if (marksActivity(event->type()))
        m_dirty = true;
    // The event is never consumed: the base filter returns false, so the event reaches its target
    // as usual.
    return QObject::eventFilter(watched, event);
}

void IdlePass::runIfDirty()
{
    if (!m_dirty)
        return;
    // Cleared before the pass: a pass that shows or hides a control schedules one more,
    // which finds nothing left to change and so ends the chain.
    m_dirty = false;
    // Called from the event dispatcher, outside any handler: nothing may escape from here.
    runGuarded([this] { run(); });
}

} // namespace belvira
