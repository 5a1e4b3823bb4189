#include "placeholderpage.h"

#include "dataset.h"
#include "error.h"
#include "librarydata.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace belvira {

PlaceholderPage::PlaceholderPage(
    const QString &name, LibraryData &data, const QStringList &datasetNames, QWidget *parent)
    : Page(parent)
    , m_data(data)
    , m_datasetNames(datasetNames)
{
    // The object name is the page's identity: the one given, not a fixed one.
    setObjectName(name);
    auto layout = new QVBoxLayout(this);
    // Zero margins let the tab bar and notebook reach the page's edges.
    layout->setContentsMargins(0, 0, 0, 0);
}

void PlaceholderPage::addTabbedNotebook(
    const QString &caption, const QString &tabBarName, const QString &notebookName)
{
    auto tabs = new QTabBar(this);
    tabs->setObjectName(tabBarName);
    tabs->setExpanding(false);
    tabs->addTab(caption);

    auto notebook = new QStackedWidget(this);
    notebook->setObjectName(notebookName);
    // Both notebook pages start empty. With its single tab, the bar only selects index 0, so the
    // second page is not shown through the bar.
    notebook->addWidget(new QWidget(notebook));
    notebook->addWidget(new QWidget(notebook));

    tabs->setCurrentIndex(0);
    notebook->setCurrentIndex(0);
    // This keeps the visible notebook page at the same index as the selected tab.
    connect(tabs, &QTabBar::currentChanged, notebook, &QStackedWidget::setCurrentIndex);

    layout()->addWidget(tabs);
    layout()->addWidget(notebook);
}

void PlaceholderPage::activate()
{
    // Names are handled in list order. An unknown name throws DbError, but the datasets before it
    // in the list have already been reopened by then.
    for (const QString &name : std::as_const(m_datasetNames)) {
        Dataset *dataset = m_data.dataset(name);
        if (!dataset)
            throw DbError(QStringLiteral("Bilinmeyen veri kümesi: %1").arg(name));
        LibraryData::reopen(*dataset);
    }
}

} // namespace belvira
