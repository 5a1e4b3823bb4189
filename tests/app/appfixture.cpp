#include "appfixture.h"

#include "mainwindow.h"
#include "reportpreview.h"
#include "startupwindows.h"
#include "testlogin.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace belvira::test {

AppFixture::AppFixture(bool show)
{
    QVERIFY(m_dir.isValid());
    m_window = std::make_unique<MainWindow>(m_dir.path());
    QVERIFY(logIn(*m_window));
    m_window->setRunWindows(StartupWindows::createAll(*m_window));
    if (show) {
        // Wide enough for the whole tool bar, as on a maximised window.
        m_window->resize(1200, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
}

AppFixture::~AppFixture() = default;

void AppFixture::start()
{
    click(find<QWidget>(QStringLiteral("BtnStart")));
}

void AppFixture::click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void AppFixture::idle()
{
    // A zero-time timer ends the loop on its first round; before that round the dispatcher
    // announces that it is about to wait, which is the idle moment.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

ReportPreview *openPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "ReportPreview" && w->isVisible())
            return qobject_cast<ReportPreview *>(w);
    }
    return nullptr;
}

void closePreviews()
{
    QList<QPointer<QWidget>> previews;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "ReportPreview")
            previews.append(w);
    }
    qDeleteAll(previews);
}

} // namespace belvira::test
