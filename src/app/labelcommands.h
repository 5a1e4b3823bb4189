#pragma once

#include "labeldocument.h"
#include "labelsheet.h"

#include <QObject>

namespace belvira {

class MainWindow;

/**
 * Book labels, member cards and overdue letters in the main window: an entry in the book
 * grid's menu and a button beside the members' and loans' print buttons, tied to the commands
 * "KitapEtiketleri", "UyeKartlari" and "GecikmeMektuplari" (so rights decide), and the handlers
 * that gather the rows the page shows (its search, filter and order).
 */
class LabelCommands : public QObject
{
    Q_OBJECT

public:
    /** Puts the entry and buttons on window's pages and ties them to the commands. */
    explicit LabelCommands(MainWindow &window);

    void KitapEtiketleriExecute(); ///< labels for the selected books or the book list
    void UyeKartlariExecute(); ///< cards for the selected members or the member list
    void GecikmeMektuplariExecute(); ///< a letter to each member with a book due or late

private:
    /** The label sheet window over items, set up as sheet was; sheet keeps its setup. */
    void showSheet(const QString &title, const QVector<LabelItem> &items,
        const QVector<int> &selected, LabelSheet &sheet);

    MainWindow &m_window;
    /** The label sheets last set up for this run; each new print starts on a fresh sheet. */
    LabelSheet m_bookLabelSheet;
    LabelSheet m_memberCardSheet = memberCardSheet();
};

} // namespace belvira
