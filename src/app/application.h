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

    /**
     * What a run without a window shares with the windowed one: the program's name and
     * version (--version) and Qt's Turkish texts, installed into app.
     */
    static void setUpWithoutWindow(QCoreApplication &app);

private:
    /** Installs Qt's Turkish texts into app; nullptr when they were not found. */
    static QTranslator *installQtTranslations(QCoreApplication &app);
    static void setIdentity();

    QTranslator *m_qtTranslator = nullptr;
};

} // namespace belvira
