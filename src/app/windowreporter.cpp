/*
 * Names each top-level window shown to this filter through a sink, leaving out popups and
 * tooltips, and sets up the rejection of a shown dialog for the next pass of the event loop, so
 * the dialog's own loop has started before it is closed.
 */
#include "windowreporter.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace belvira {

using namespace Qt::StringLiterals;

WindowReporter::WindowReporter(QObject *parent, Sink sink)
    : QObject(parent)
    , m_sink(std::move(sink))
{
    // Without a sink, each line goes to standard error and is flushed at once, so a reader outside
    // the program sees it before the next window opens.
    if (!m_sink) {
        m_sink = [](const QString &line) {
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
        };
    }
}

const char *WindowReporter::environmentVariable()
{
    return "BELVIRA_REPORT_WINDOWS";
}

bool WindowReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        // Menus, combo lists and tooltips are windows too, but they are not reported.
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            report(widget);
    }
    // The event is never consumed, so the window still shows as usual.
    return QObject::eventFilter(watched, event);
}

void WindowReporter::report(QWidget *window)
{
    const QString name = window->objectName().isEmpty()
        ? QString::fromLatin1(window->metaObject()->className())
        : window->objectName();
    m_sink(u"window: "_s + name);
    // Cancelled once its own event loop runs, as Escape would; other windows stay.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        // The guard turns null if the dialog is destroyed before the zero timer fires, and the
        // visibility check skips a dialog already closed by then.
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [guard] {
            if (guard && guard->isVisible())
                guard->reject();
        });
    }
}

} // namespace belvira
