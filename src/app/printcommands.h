#pragma once

#include <QObject>

namespace belvira {

class MainWindow;
struct ReportDefinition;

/**
 * The print buttons of the main window's pages: each list is prepared over its dataset as
 * the page holds it now, with the school, the class and the list title read from the run
 * windows at the press, then previewed or sent to the print dialog as the direct-print
 * option says.
 */
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    /** Connects the print buttons of window's pages to the handlers. */
    explicit PrintCommands(MainWindow &window);

    void BtnKitapPClick(); ///< RKitap
    void BtnUyePClick(); ///< RUye
    void BtnOduncPClick(); ///< ROdunc
    void BtnArsivPClick(); ///< RArsiv
    void BtnIst1Click(); ///< RSayi1
    void BtnIst3Click(); ///< RSayi3
    void BtnKitapDetayPClick(); ///< RDetay

private:
    /**
     * Prepares definition over its dataset with the school name and "class title" (no title
     * lines for RDetay) and previews or prints it as the direct-print option says.
     */
    void printList(const ReportDefinition &definition, const QString &title);

    MainWindow &m_window;
};

} // namespace belvira
