#pragma once

#include <QObject>

namespace belvira {

class MainWindow;

/**
 * What Belvira.ini keeps of the main window: the book grid's column widths and which columns
 * show ("Görünüm Ayarları" chooses them), and the school window's texts.
 */
class WindowSettings : public QObject
{
    Q_OBJECT

public:
    explicit WindowSettings(MainWindow &window);

    /** Reads Belvira.ini into the book grid and the school window. */
    void load();
    /** Writes them to Belvira.ini; a failed write is told to the user. */
    void save();
    /** "Görünüm Ayarları": which of the book grid's columns show. */
    void GorunumAyarlariExecute();

private:
    MainWindow &m_window;
};

} // namespace belvira
