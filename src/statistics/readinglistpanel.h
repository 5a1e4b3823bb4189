#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace belvira {

class LibraryData;
class SrDBGrid;

/**
 * The statistics sub-page "Panel23": every reading record, with the way to delete one. A
 * deleted record only changes the statistics; books and members are not touched.
 */
class ReadingListPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingListPanel(LibraryData &data, QWidget *parent = nullptr);
    ~ReadingListPanel() override;

    /** The question asked before a reading record is deleted. */
    static QString deleteQuestion();

    /**
     * Lists every reading record: QOkuma back on its whole table in member-number order,
     * filter off; the count and "Sil" follow.
     */
    void showAll();
    /** "Sil": deletes the current reading record after the question is answered Yes. */
    void BitBtn4Click();

private:
    void updateCount();

    LibraryData &m_data;
    QLabel *m_countLabel = nullptr; ///< Label45
    QPushButton *m_deleteButton = nullptr; ///< BitBtn4
    SrDBGrid *m_grid = nullptr; ///< SrDBGrid3
};

} // namespace belvira
