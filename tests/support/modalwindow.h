#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace belvira::test {

/**
 * Runs answer on the modal window named name as soon as it is the active modal window
 * (so also on a window opened from inside another one). answer must close it. The watch
 * ends with its first answer, or after timeoutMs, when it closes whatever modal window is
 * open so that no test is left waiting.
 */
inline void whenModal(
    const QString &name, std::function<void(QWidget *)> answer, int timeoutMs = 5000)
{
    auto timer = new QTimer;
    timer->setInterval(5);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        *waited += timer->interval();
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("no modal window named %s appeared", qPrintable(name));
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

/** The child of window named name, of type T (null when missing). */
template<typename T>
T *child(QWidget *window, const QString &name)
{
    return window ? window->findChild<T *>(name) : nullptr;
}

} // namespace belvira::test
