#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace belvira {

/**
 * For checks run from outside the program (the installed package's test): each top-level
 * window, when shown, is named through the given sink ("window: <objectName>", or the class
 * name of an unnamed box), and a dialog is then cancelled as if Escape were pressed. Run on
 * an empty data folder, the program thus names the first-start box and the login dialog
 * and ends at the login's Cancel. Active only when BELVIRA_REPORT_WINDOWS is set
 * (Application); the program's own behaviour is otherwise unchanged.
 */
class WindowReporter : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<void(const QString &line)>;

    /** Reports to standard error unless another sink is given. */
    explicit WindowReporter(QObject *parent = nullptr, Sink sink = {});

    /** The environment variable that turns the reporter on. */
    static const char *environmentVariable();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(QWidget *window);

    Sink m_sink;
};

} // namespace belvira
