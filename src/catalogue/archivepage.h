#pragma once

#include "gridcolumn.h"
#include "page.h"

#include <QVector>
#include <functional>

class QAction;
class QLabel;
class QPushButton;

namespace belvira {

class LibraryData;
class SrDBGrid;
class TitleSort;

/**
 * The archive page "Panel9": the lost or withdrawn books (QZayi), their count, and the
 * buttons that delete an archived book for good or put it back on the shelf.
 *
 * The count label and the three buttons are set when the page is shown and are left alone
 * by the commands, so after deleting the last archived book the label still shows the old
 * count until the page is shown again. "Sil" and "Geri Yükle" are tied to the commands
 * ArsivSil and ArsivGeriYukle: they follow a change of the command's enabled state, the page
 * overrides that when it is shown, and a click still runs the command only while the
 * command itself is enabled, so rights keep the last word.
 */
class ArchivePage : public Page
{
    Q_OBJECT

public:
    explicit ArchivePage(LibraryData &data, QWidget *parent = nullptr);
    ~ArchivePage() override;

    /** Ties "Sil" and "Geri Yükle" to ArsivSil and ArsivGeriYukle found through lookup. */
    void setCommands(const std::function<QAction *(const QString &name)> &lookup);

    /** The ten columns of SrDBGrid1. */
    static QVector<GridColumn> columns();

    SrDBGrid *grid() const { return m_grid; }
    TitleSort *titleSort() const { return m_titleSort; }

    /** Reopens QZayi, counts the archived books and enables the buttons when there are any. */
    void activate() override;

    /** ArsivSil: asks, then deletes the current archived book. Throws DbError. */
    void ArsivSilExecute();
    /** ArsivGeriYukle: asks, then moves the current archived book to the shelf. Throws DbError. */
    void ArsivGeriYukleExecute();

Q_SIGNALS:
    /** "Yazdır" was pressed: the archive list is to be printed. */
    void printRequested();

private:
    QWidget *createTopRow();
    void createGrid();

    LibraryData &m_data;
    QLabel *m_countLabel = nullptr; ///< Label5
    QPushButton *m_deleteButton = nullptr; ///< BitBtn1
    QPushButton *m_restoreButton = nullptr; ///< BitBtn2
    QPushButton *m_printButton = nullptr; ///< BtnArsivP
    SrDBGrid *m_grid = nullptr; ///< SrDBGrid1
    TitleSort *m_titleSort = nullptr;
};

} // namespace belvira
