#include "application.h"
#include "commandline.h"
#include "mainwindow.h"
#include "program.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // What needs no window is done before any window system is asked for (over ssh there is
    // none). Qt's own options (-platform…) are known to the GUI application alone: with one
    // of them the options are read again below, once it has taken its own out.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        belvira::CommandLine line;
        const bool parsed = line.parse(arguments);
        const bool qtOptions = belvira::CommandLine::mayHoldQtOptions(arguments);
        if ((parsed && !line.needsWindow()) || (!parsed && !qtOptions)) {
            QCoreApplication core(argc, argv);
            belvira::Application::setUpWithoutWindow(core);
            return line.runWithoutWindow(stdout, stderr);
        }
        if (!qtOptions && !belvira::CommandLine::hasDisplay()) {
            std::fputs("belvira: pencere açılamıyor: bu oturumda ekran yok (DISPLAY ya da "
                       "WAYLAND_DISPLAY boş). Belvira'yı masaüstünden başlatın; pencere "
                       "gerektirmeyen seçenekler için: belvira --help\n",
                stderr);
            return 1;
        }
    }

    belvira::Application app(argc, argv);
    belvira::CommandLine line;
    if (!line.parse(app.arguments()) || !line.needsWindow())
        return line.runWithoutWindow(stdout, stderr);

    int exitCode = 1;
    const auto window = belvira::Program::start(line.dataFolder(), &exitCode, line.store());
    if (!window)
        return exitCode;
    return app.exec();
}
