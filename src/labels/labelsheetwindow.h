#pragma once

#include "labeldocument.h"

#include <QDialog>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace belvira {

/**
 * The window "LabelSheetWindow" that prints labels (book labels, member cards) on A4 label
 * sheets: the sheet's rows, columns, margins and gaps, the label to start on (so that a
 * half-used sheet is used up), the selected rows or the whole list, then preview, print or PDF.
 */
class LabelSheetWindow : public QDialog
{
    Q_OBJECT

public:
    /**
     * items: the whole list in its shown order; selected: the indexes of the selected rows.
     * title: the window's and the document's title ("Kitap Etiketleri", "Üye Kartları").
     */
    LabelSheetWindow(const QString &title, QVector<LabelItem> items, QVector<int> selected,
        QWidget *parent = nullptr);

    LabelSheet sheet() const;
    void setSheet(const LabelSheet &sheet);
    /** The labels to print as the window is set now. */
    QVector<LabelItem> chosenItems() const;
    /** The labels to print on the sheet as set now. */
    std::shared_ptr<LabelDocument> document() const;

public Q_SLOTS:
    void preview();
    void print();
    /** Asks for a file name and writes the labels as PDF; false when nothing was written. */
    bool savePdf();

private:
    QSpinBox *makeCountBox(const QString &name, int maximum, int value);
    QDoubleSpinBox *makeMillimetreBox(const QString &name, double maximum, double value);
    void updateState();

    QString m_title;
    QVector<LabelItem> m_items;
    QVector<int> m_selected;
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_bottom = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QDoubleSpinBox *m_columnGap = nullptr;
    QDoubleSpinBox *m_rowGap = nullptr;
    QSpinBox *m_start = nullptr;
    QLabel *m_labelSize = nullptr;
    QRadioButton *m_selectedChoice = nullptr;
    QRadioButton *m_wholeChoice = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_pdfButton = nullptr;
};

} // namespace belvira
