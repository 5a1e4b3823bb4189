/*
 * Moves the book grid's column widths and visibility and the school window's texts between the
 * widgets and Belvira.ini, through LocalSettings. load passes the widgets' present state and the
 * screen's available width (or DefaultMaxColumnWidth when there is no screen) to
 * LocalSettings::load, then applies the result. save takes a fresh snapshot of the widgets and
 * writes it.
 */
#include "windowsettings.h"

#include "booklistpage.h"
#include "columnchooser.h"
#include "dialogs.h"
#include "localsettings.h"
#include "mainwindow.h"
#include "schoolinfowindow.h"
#include "srdbgrid.h"

#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
/**
 * A column's width, or for a hidden one the width it had when shown (the header keeps it
 * and gives it back when the column is shown again; a hidden column itself reads 0).
 */
int shownWidth(const SrDBGrid *grid, int column)
{
    if (!grid->isColumnHidden(column))
        return grid->columnWidth(column);
    QHeaderView *header = grid->horizontalHeader();
    // Blocked so that briefly showing and hiding the section emits no header signals to the grid
    // or anything connected to it.
    const QSignalBlocker quiet(header);
    header->showSection(column);
    const int width = header->sectionSize(column);
    header->hideSection(column);
    return width;
}

/** What the book grid and the school window hold now. */
LocalSettings currentLocalSettings(const SrDBGrid *grid, const SchoolInfoWindow *school)
{
    LocalSettings now;
    for (int i = 0; i < LocalSettings::ColumnCount; ++i) {
        now.columnWidths[i] = shownWidth(grid, i);
        now.columnVisible[i] = !grid->isColumnHidden(i);
    }
    // Without a school window only the column part is filled in, and the school fields keep
    // LocalSettings' own values.
    if (school)
        school->storeTo(now);
    return now;
}

void applyColumns(SrDBGrid *grid, const LocalSettings &settings)
{
    for (int i = 0; i < LocalSettings::ColumnCount; ++i) {
        // The width is set before the column is hidden, so the header keeps it and gives it back
        // when the column is shown again, which is what shownWidth reads.
        grid->setColumnWidth(i, settings.columnWidths[i]);
        grid->setColumnHidden(i, !settings.columnVisible[i]);
    }
}
} // namespace

WindowSettings::WindowSettings(MainWindow &window)
    : QObject(&window)
    , m_window(window)
{
}

void WindowSettings::load()
{
    SrDBGrid *grid = m_window.bookListPage()->grid();
    const LocalSettings loaded = LocalSettings::load(m_window.dataFolder(),
        currentLocalSettings(grid, m_window.runWindows().schoolInfo),
        m_window.screen() ? m_window.screen()->availableGeometry().width()
                          : LocalSettings::DefaultMaxColumnWidth);
    applyColumns(grid, loaded);
    if (m_window.runWindows().schoolInfo)
        m_window.runWindows().schoolInfo->loadFrom(loaded);
}

void WindowSettings::save()
{
    const LocalSettings now
        = currentLocalSettings(m_window.bookListPage()->grid(), m_window.runWindows().schoolInfo);
    QString error;
    // The message names the file and the error text that save returned; nothing held in the
    // widgets changes.
    if (!now.save(m_window.dataFolder(), &error)) {
        dialogs().error(&m_window,
            u"Pencere ayarları kaydedilemedi (%1):\n%2"_s.arg(LocalSettings::fileName(), error));
    }
}

void WindowSettings::GorunumAyarlariExecute()
{
    SrDBGrid *grid = m_window.bookListPage()->grid();
    LocalSettings::ColumnVisibility visible {};
    for (int i = 0; i < LocalSettings::ColumnCount; ++i)
        visible[i] = !grid->isColumnHidden(i);
    // The chooser starts from the present visibility; its callback only shows or hides columns, so
    // the widths the header holds are left as they are.
    ColumnChooser::choose(&m_window, visible, [grid](const LocalSettings::ColumnVisibility &shown) {
        for (int i = 0; i < LocalSettings::ColumnCount; ++i)
            grid->setColumnHidden(i, !shown[i]);
    });
}

} // namespace belvira
