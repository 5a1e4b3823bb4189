#pragma once

#include "page.h"

#include <QStringList>

class QStackedWidget;
class QTabBar;

namespace belvira {

class LibraryData;

/**
 * A content page whose own controls are not built yet: it carries the page's name and, on
 * activate(), closes and reopens the shared queries the page works on, as the finished
 * page will. Each is replaced by its real class in MainWindow::createPages().
 */
class PlaceholderPage : public Page
{
    Q_OBJECT

public:
    PlaceholderPage(const QString &name, LibraryData &data, const QStringList &datasetNames,
        QWidget *parent = nullptr);

    /**
     * Puts a tab strip with the one tab caption over a two-page notebook; changing the tab
     * shows the notebook page of the same index. Both start at index 0.
     */
    void addTabbedNotebook(
        const QString &caption, const QString &tabBarName, const QString &notebookName);

    QStringList datasetNames() const { return m_datasetNames; }

    void activate() override;

private:
    LibraryData &m_data;
    QStringList m_datasetNames;
};

} // namespace belvira
