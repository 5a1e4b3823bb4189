// The print buttons of the pages: each list is prepared over its dataset as the window holds
// it now, with the school, the class and the list title read from the run windows at this
// moment, then previewed or sent to the print dialog as the direct-print option says.
#include "archivepage.h"
#include "booklistpage.h"
#include "clock.h"
#include "contentpages.h"
#include "errorguard.h"
#include "librarydata.h"
#include "loanspage.h"
#include "mainwindow.h"
#include "memberspage.h"
#include "reportdocument.h"
#include "reportoutput.h"
#include "schoolinfowindow.h"
#include "settingswindow.h"
#include "statisticspage.h"

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
using ListTitle = SettingsWindow::ListTitle;

/** The settings' title text, or its default when there is no settings window. */
QString titleOf(const SettingsWindow *settings, ListTitle list, const QString &fallback)
{
    // A null settings pointer gives the fallback text, so lists print with their built-in titles
    // even when no settings window has been handed over.
    return settings ? settings->listTitle(list) : fallback;
}
} // namespace

void MainWindow::connectPrintButtons()
{
    // The handler is a member-function pointer called on this. Each call goes through guarded(),
    // like the other connections of the window.
    const auto on = [this](auto *sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, guarded([this, handler] { (this->*handler)(); }));
    };
    on(m_pages->bookList, &BookListPage::printRequested, &MainWindow::BtnKitapPClick);
    on(m_pages->bookList, &BookListPage::detailPrintRequested, &MainWindow::BtnKitapDetayPClick);
    on(m_pages->members, &MembersPage::printRequested, &MainWindow::BtnUyePClick);
    on(m_pages->memberBooks, &LoansPage::printRequested, &MainWindow::BtnOduncPClick);
    on(m_pages->archive, &ArchivePage::printRequested, &MainWindow::BtnArsivPClick);
    // The statistics signal carries the count kind. PerMember prints the readers list; every other
    // kind prints the most-read list.
    connect(m_pages->statistics, &StatisticsPage::printRequested, this,
        guarded([this](ReadingCount kind) {
            if (kind == ReadingCount::PerMember)
                BtnIst1Click();
            else
                BtnIst3Click();
        }));
}

void MainWindow::printList(const ReportDefinition &definition, const QString &title)
{
    // An unknown dataset name ends the press silently: no preview, no dialog.
    Dataset *data = m_data->dataset(definition.datasetName);
    if (!data)
        return;
    // The document is shared so that ownership can be moved into reportoutput::show.
    auto document = std::make_shared<ReportDocument>(definition, *data);
    // Only SchoolAndList definitions get the two memo texts; other definitions print without them.
    if (definition.title == ReportDefinition::Title::SchoolAndList) {
        const SchoolInfoWindow *school = m_runWindows.schoolInfo;
        document->setText(u"MemoOkul"_s, school ? school->schoolName() : QString());
        // Worked example: class "5-A" and title "Arşiv Listesi" give "5-A Arşiv Listesi". With no
        // school window the text is " Arşiv Listesi", with a leading space.
        document->setText(
            u"MemoListe"_s, (school ? school->className() : QString()) + u' ' + title);
    }
    // The print date is taken from today() at each press, not when the window was built.
    document->setPrintDate(today());
    // Without a settings window direct is false, so the list goes to the preview.
    const bool direct = m_runWindows.settings && m_runWindows.settings->printDirectly();
    reportoutput::show(this, std::move(document), title, direct);
}

void MainWindow::BtnKitapPClick()
{
    printList(reportdefs::books(),
        titleOf(m_runWindows.settings, ListTitle::Books, u"Belvira Kitap Listesi"_s));
}

void MainWindow::BtnUyePClick()
{
    printList(reportdefs::members(),
        titleOf(m_runWindows.settings, ListTitle::Members, u"Belvira Üye Listesi"_s));
}

void MainWindow::BtnOduncPClick()
{
    printList(reportdefs::loans(),
        titleOf(m_runWindows.settings, ListTitle::Loans, u"Üyelerdeki Kitap Litesi"_s));
}

void MainWindow::BtnArsivPClick()
{
    printList(reportdefs::archive(),
        titleOf(m_runWindows.settings, ListTitle::Archive, u"Arşiv Listesi"_s));
}

void MainWindow::BtnIst1Click()
{
    printList(reportdefs::readers(),
        titleOf(m_runWindows.settings, ListTitle::Readers, u"En Çok Kitap Okuyanların Listesi"_s));
}

void MainWindow::BtnIst3Click()
{
    printList(reportdefs::mostRead(),
        titleOf(m_runWindows.settings, ListTitle::MostRead, u"En Çok Okunan Kitapların Listesi"_s));
}

void MainWindow::BtnKitapDetayPClick()
{
    // This title is fixed; unlike the other lists, no settings entry can change it.
    printList(reportdefs::bookDetails(), u"Demirbaş Kitap Detayları"_s);
}

} // namespace belvira
