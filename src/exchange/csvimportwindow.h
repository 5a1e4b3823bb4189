#pragma once

#include "csvimport.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace belvira {

class Connection;

/**
 * "CsvImportWindow": brings books or members in from a CSV file. Shows how the file is read
 * (encoding, separator, header row; each can be changed), which file column fills which
 * column of the list, the first rows as they would be stored, and every row that cannot be
 * imported with its line and reason. Nothing is written until "İçe Aktar"; when some rows are
 * bad the user is asked first whether to import only the good ones. All rows go in one
 * transaction, with a progress bar for long files.
 */
class CsvImportWindow : public QDialog
{
    Q_OBJECT

public:
    CsvImportWindow(Connection &connection, const ImportTarget &target, QWidget *parent = nullptr);
    ~CsvImportWindow() override;

    /** Reads the file; says why and returns false when it cannot be read. */
    bool loadFile(const QString &path);
    /** Run after a successful import: the shared queries are read again there. */
    void setAfterImport(std::function<void()> afterImport)
    {
        m_afterImport = std::move(afterImport);
    }

    const CsvImport &import() const { return m_import; }
    /** How many rows the last import wrote; 0 before one. */
    int importedRows() const { return m_imported; }

    /** The first rows shown in the preview. */
    static constexpr int PreviewRows = 20;

private:
    QWidget *createReadingRow();
    QWidget *createMapping();
    void fillMappingChoices();
    /** Checks the rows again and shows the result. */
    void refresh();
    void showPreview();
    void showErrors();
    void importRows();

    CsvImport m_import;
    std::function<void()> m_afterImport;
    int m_imported = 0;
    bool m_filling = false;

    QLabel *m_fileLabel = nullptr;
    QComboBox *m_encodingBox = nullptr;
    QComboBox *m_separatorBox = nullptr;
    QCheckBox *m_headerCheck = nullptr;
    QVector<QComboBox *> m_mapBoxes;
    QTableWidget *m_preview = nullptr;
    QListWidget *m_errorList = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_importButton = nullptr;
};

} // namespace belvira
