/*
 * Connects the print signals of the main window's content pages to report handlers. Each handler
 * builds a report over a named dataset of the window's library data and hands it to
 * reportoutput::show. The school name, class name, list title and direct-print option are read
 * from the window's run windows at every press. So each may still be absent, and then falls back
 * to an empty string, the built-in title or the preview. The object is parented to the window and
 * is deleted with it.
 */
#include "printcommands.h"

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
QString titleOf(const MainWindow &window, ListTitle list, const QString &fallback)
{
    // runWindows() is read on every call, so titles set after construction are used.
    const SettingsWindow *settings = window.runWindows().settings;
    return settings ? settings->listTitle(list) : fallback;
}
} // namespace

PrintCommands::PrintCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
    const ContentPages &pages = window.contentPages();
    // The handler is a member-function pointer called on this, wrapped by guarded() like the other
    // connections.
    const auto on = [this](auto *sender, auto signal, void (PrintCommands::*handler)()) {
        connect(sender, signal, this, guarded([this, handler] { (this->*handler)(); }));
    };
    on(pages.bookList, &BookListPage::printRequested, &PrintCommands::BtnKitapPClick);
    on(pages.bookList, &BookListPage::detailPrintRequested, &PrintCommands::BtnKitapDetayPClick);
    on(pages.members, &MembersPage::printRequested, &PrintCommands::BtnUyePClick);
    on(pages.memberBooks, &LoansPage::printRequested, &PrintCommands::BtnOduncPClick);
    on(pages.archive, &ArchivePage::printRequested, &PrintCommands::BtnArsivPClick);
    // PerMember selects the readers list; every other count kind selects the most-read list.
    connect(
        pages.statistics, &StatisticsPage::printRequested, this, guarded([this](ReadingCount kind) {
            if (kind == ReadingCount::PerMember)
                BtnIst1Click();
            else
                BtnIst3Click();
        }));
}

void PrintCommands::printList(const ReportDefinition &definition, const QString &title)
{
    // An unknown dataset name ends the press without preview or message.
    Dataset *data = m_window.data().dataset(definition.datasetName);
    if (!data)
        return;
    // Shared ownership lets the document be moved into reportoutput::show.
    auto document = std::make_shared<ReportDocument>(definition, *data);
    if (definition.title == ReportDefinition::Title::SchoolAndList) {
        const SchoolInfoWindow *school = m_window.runWindows().schoolInfo;
        document->setText(u"MemoOkul"_s, school ? school->schoolName() : QString());
        // Worked example: class "5-A" and title "Üye Listesi" give "5-A Üye Listesi". Without a
        // school window the result is " Üye Listesi".
        document->setText(
            u"MemoListe"_s, (school ? school->className() : QString()) + u' ' + title);
    }
    document->setPrintDate(today());
    const SettingsWindow *settings = m_window.runWindows().settings;
    // Without a settings window the list is previewed rather than printed directly.
    const bool direct = settings && settings->printDirectly();
    reportoutput::show(&m_window, std::move(document), title, direct);
}

void PrintCommands::BtnKitapPClick()
{
    printList(reportdefs::books(), titleOf(m_window, ListTitle::Books, u"Belvira Kitap Listesi"_s));
}

void PrintCommands::BtnUyePClick()
{
    printList(
        reportdefs::members(), titleOf(m_window, ListTitle::Members, u"Belvira Üye Listesi"_s));
}

void PrintCommands::BtnOduncPClick()
{
    printList(
        reportdefs::loans(), titleOf(m_window, ListTitle::Loans, u"Üyelerdeki Kitap Litesi"_s));
}

void PrintCommands::BtnArsivPClick()
{
    printList(reportdefs::archive(), titleOf(m_window, ListTitle::Archive, u"Arşiv Listesi"_s));
}

void PrintCommands::BtnIst1Click()
{
    printList(reportdefs::readers(),
        titleOf(m_window, ListTitle::Readers, u"En Çok Kitap Okuyanların Listesi"_s));
}

void PrintCommands::BtnIst3Click()
{
    printList(reportdefs::mostRead(),
        titleOf(m_window, ListTitle::MostRead, u"En Çok Okunan Kitapların Listesi"_s));
}

void PrintCommands::BtnKitapDetayPClick()
{
    // A fixed title; no settings entry covers this list.
    printList(reportdefs::bookDetails(), u"Demirbaş Kitap Detayları"_s);
}

} // namespace belvira
