#pragma once

#include <QApplication>

class QIcon;
class QTranslator;

namespace belvira {

/**
 * The program's QApplication: sets the application title and icon, the Turkish locale and Qt's own
 * Turkish texts (so that message-box buttons read "Evet" / "Hayır"), and is the last line
 * of defence against exceptions: one that escapes an event handler despite guarded() ends
 * in handleUnhandledError() instead of terminating the program.
 */
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    /** True when Qt's Turkish translations were found and installed. */
    bool hasQtTranslations() const { return m_qtTranslator != nullptr; }

    /** The program's own icon, in every size it is drawn in. */
    static QIcon programIcon();

private:
    void installQtTranslations();

    QTranslator *m_qtTranslator = nullptr;
};

} // namespace belvira
