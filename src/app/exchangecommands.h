#pragma once

#include <QObject>

namespace belvira {

class MainWindow;

/**
 * The CSV lists in the main window: which command imports into or exports which list
 * ("KitapIceAktar", "UyeIceAktar", "KitapDisaAktar", "UyeDisaAktar", "OduncDisaAktar",
 * "ArsivDisaAktar"), and where the user finds them: an "Aktar" button beside the print button
 * of the member, loan and archive pages, and the book grid's context menu.
 */
class ExchangeCommands : public QObject
{
    Q_OBJECT

public:
    /** Puts the buttons and entries on window's pages and ties them to the commands. */
    explicit ExchangeCommands(MainWindow &window);
};

} // namespace belvira
