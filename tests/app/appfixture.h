#pragma once

#include "application.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "teststore.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace belvira {
class ReportPreview;
}

namespace belvira::test {

/** A main window on its own empty data folder, with scripted dialogs. */
class AppFixture
{
public:
    /** Builds the window; with show, shows it as the program does (run windows included). */
    explicit AppFixture(bool show = true);
    ~AppFixture();

    MainWindow &window() { return *m_window; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    QString folder() const { return m_dir.path(); }

    /** A widget or action of the window by its objectName; fails the test when missing. */
    template<typename T>
    T *find(const QString &name) const;

    /** Presses "Başlat" the way the user does. */
    void start();
    /** Clicks a button with the mouse, as the user does (so the idle pass notices). */
    static void click(QWidget *button);
    /** Lets the event loop go round until it would wait, which is when the idle pass runs. */
    static void idle();

private:
    QTemporaryDir m_dir;
    TestStore m_store;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

template<typename T>
T *AppFixture::find(const QString &name) const
{
    T *object = m_window->findChild<T *>(name);
    if (!object)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return object;
}

/** The print preview "ReportPreview" shown at the moment, or null. */
ReportPreview *openPreview();
/** Closes and deletes every print preview, shown or not. */
void closePreviews();

} // namespace belvira::test

/** Test main that runs the tests under the program's own application object. */
#define BELVIRA_APP_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        belvira::Application app(argc, argv);                                                      \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
