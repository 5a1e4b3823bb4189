/*
 * A dialog with one spin box for each LabelSheet field. sheet() reads the boxes back into a
 * LabelSheet, and every change runs updateState. updateState recomputes the label size, the
 * validity, the label and page counts, and enables the three output buttons only when a valid
 * sheet has something to print. Each output action builds a fresh LabelDocument from chosenItems()
 * and the current sheet. m_selected holds indexes into m_items.
 */
#include "labelsheetwindow.h"

#include "dialogs.h"
#include "errorguard.h"
#include "reportoutput.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

LabelSheetWindow::LabelSheetWindow(
    const QString &title, QVector<LabelItem> items, QVector<int> selected, QWidget *parent)
    : QDialog(parent)
    , m_title(title)
    , m_items(std::move(items))
    , m_selected(std::move(selected))
{
    setObjectName(u"LabelSheetWindow"_s);
    setWindowTitle(title);

    // A default-constructed LabelSheet provides the starting values, so the dialog opens at 8 × 3
    // labels.
    const LabelSheet defaults;
    auto *sheetGroup = new QGroupBox(u" A4 Etiket Yaprağı "_s, this);
    sheetGroup->setObjectName(u"labelSheetGroup"_s);
    // These maxima allow at most 20 × 6 = 120 labels per page.
    m_rows = makeCountBox(u"RowsBox"_s, 20, defaults.rows);
    m_columns = makeCountBox(u"ColumnsBox"_s, 6, defaults.columns);
    m_top = makeMillimetreBox(u"TopMarginBox"_s, 100, defaults.topMargin);
    m_bottom = makeMillimetreBox(u"BottomMarginBox"_s, 100, defaults.bottomMargin);
    m_left = makeMillimetreBox(u"LeftMarginBox"_s, 100, defaults.leftMargin);
    m_right = makeMillimetreBox(u"RightMarginBox"_s, 100, defaults.rightMargin);
    m_columnGap = makeMillimetreBox(u"ColumnGapBox"_s, 50, defaults.columnGap);
    m_rowGap = makeMillimetreBox(u"RowGapBox"_s, 50, defaults.rowGap);
    // The start box begins with the default sheet's label count as its maximum; updateState then
    // keeps that maximum at rows × columns.
    m_start = makeCountBox(u"StartPositionBox"_s, defaults.labelsPerPage(), 1);
    m_start->setToolTip(u"Yarısı kullanılmış bir yaprakta ilk boş etiketin sırası "
                        u"(1 = sol üst, satır satır sayılır)"_s);
    m_labelSize = new QLabel(sheetGroup);
    m_labelSize->setObjectName(u"LabelSizeLabel"_s);

    auto *form = new QFormLayout(sheetGroup);
    // Builds one form row holding two boxes with a short label between them; the stretch keeps
    // them at the left edge.
    const auto pair = [sheetGroup](QWidget *a, const QString &middle, QWidget *b) {
        auto *row = new QWidget(sheetGroup);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(a);
        layout->addWidget(new QLabel(middle, row));
        layout->addWidget(b);
        layout->addStretch(1);
        return row;
    };
    form->addRow(u"Satır × sütun :"_s, pair(m_rows, u"×"_s, m_columns));
    form->addRow(u"Üst / alt kenar boşluğu :"_s, pair(m_top, u"/"_s, m_bottom));
    form->addRow(u"Sol / sağ kenar boşluğu :"_s, pair(m_left, u"/"_s, m_right));
    form->addRow(u"Etiketler arası (yatay / dikey) :"_s, pair(m_columnGap, u"/"_s, m_rowGap));
    auto *startRow = new QWidget(sheetGroup);
    auto *startLayout = new QHBoxLayout(startRow);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(m_start);
    startLayout->addWidget(new QLabel(u"(1 = sol üst köşe)"_s, startRow));
    startLayout->addStretch(1);
    form->addRow(u"Başlanacak etiket :"_s, startRow);
    form->addRow(QString(), m_labelSize);

    auto *whichGroup = new QGroupBox(u" Yazdırılacaklar "_s, this);
    // The counts in the choice labels are set once, since the item list and selection do not
    // change while the window is open.
    m_selectedChoice
        = new QRadioButton(u"Seçili kayıtlar (%1)"_s.arg(m_selected.size()), whichGroup);
    m_selectedChoice->setObjectName(u"SelectedRowsChoice"_s);
    m_wholeChoice = new QRadioButton(u"Listenin tamamı (%1)"_s.arg(m_items.size()), whichGroup);
    m_wholeChoice->setObjectName(u"WholeListChoice"_s);
    // With no selected rows the first choice is disabled and the whole list is checked instead.
    m_selectedChoice->setEnabled(!m_selected.isEmpty());
    (m_selected.isEmpty() ? m_wholeChoice : m_selectedChoice)->setChecked(true);
    m_summary = new QLabel(whichGroup);
    m_summary->setObjectName(u"LabelSummary"_s);
    auto *whichLayout = new QVBoxLayout(whichGroup);
    whichLayout->addWidget(m_selectedChoice);
    whichLayout->addWidget(m_wholeChoice);
    whichLayout->addWidget(m_summary);

    m_previewButton = new QPushButton(u"Önizle"_s, this);
    m_previewButton->setObjectName(u"PreviewButton"_s);
    m_printButton = new QPushButton(u"Yazdır"_s, this);
    m_printButton->setObjectName(u"PrintButton"_s);
    m_pdfButton = new QPushButton(u"PDF Olarak Kaydet"_s, this);
    m_pdfButton->setObjectName(u"PdfButton"_s);
    auto *closeButton = new QPushButton(u"Kapat"_s, this);
    closeButton->setObjectName(u"CloseButton"_s);
    m_previewButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : { m_previewButton, m_printButton, m_pdfButton, closeButton })
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sheetGroup);
    layout->addWidget(whichGroup);
    layout->addLayout(buttons);

    connect(
        m_previewButton, &QPushButton::clicked, this, guarded([this](auto &&...) { preview(); }));
    connect(m_printButton, &QPushButton::clicked, this, guarded([this](auto &&...) { print(); }));
    connect(m_pdfButton, &QPushButton::clicked, this, guarded([this](auto &&...) { savePdf(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Every input and every choice change reruns updateState, so the size text, summary and
    // buttons follow the settings.
    for (QSpinBox *box : { m_rows, m_columns, m_start })
        connect(box, &QSpinBox::valueChanged, this, [this] { updateState(); });
    for (QDoubleSpinBox *box : { m_top, m_bottom, m_left, m_right, m_columnGap, m_rowGap })
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { updateState(); });
    for (QRadioButton *choice : { m_selectedChoice, m_wholeChoice })
        connect(choice, &QRadioButton::toggled, this, [this] { updateState(); });
    // Fills the size and summary texts and sets the buttons before the window is first shown.
    updateState();
}

// The minimum of 1 keeps rows, columns and the start position from being zero through the dialog.
QSpinBox *LabelSheetWindow::makeCountBox(const QString &name, int maximum, int value)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(1, maximum);
    box->setValue(value);
    return box;
}

QDoubleSpinBox *LabelSheetWindow::makeMillimetreBox(
    const QString &name, double maximum, double value)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    // Millimetres from 0 up to maximum, shown with one decimal and stepped by 0.5.
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(u" mm"_s);
    box->setValue(value);
    return box;
}

// Copies the boxes as they are; whether the sheet is usable is checked by isValid in updateState.
LabelSheet LabelSheetWindow::sheet() const
{
    LabelSheet sheet;
    sheet.rows = m_rows->value();
    sheet.columns = m_columns->value();
    sheet.topMargin = m_top->value();
    sheet.bottomMargin = m_bottom->value();
    sheet.leftMargin = m_left->value();
    sheet.rightMargin = m_right->value();
    sheet.columnGap = m_columnGap->value();
    sheet.rowGap = m_rowGap->value();
    sheet.startPosition = m_start->value();
    return sheet;
}

// The start box's maximum is raised before its value is set, because a QSpinBox clamps to its
// current range: a start of 40 on a 10 × 6 sheet would otherwise be cut to the old maximum, such
// as 24.
void LabelSheetWindow::setSheet(const LabelSheet &sheet)
{
    m_rows->setValue(sheet.rows);
    m_columns->setValue(sheet.columns);
    m_top->setValue(sheet.topMargin);
    m_bottom->setValue(sheet.bottomMargin);
    m_left->setValue(sheet.leftMargin);
    m_right->setValue(sheet.rightMargin);
    m_columnGap->setValue(sheet.columnGap);
    m_rowGap->setValue(sheet.rowGap);
    m_start->setMaximum(sheet.labelsPerPage());
    m_start->setValue(sheet.startPosition);
    updateState();
}

// Indexes outside m_items are skipped; the order and any repeats in m_selected are kept.
QVector<LabelItem> LabelSheetWindow::chosenItems() const
{
    if (!m_selectedChoice->isChecked())
        return m_items;
    QVector<LabelItem> chosen;
    for (int index : m_selected) {
        if (index >= 0 && index < m_items.size())
            chosen.append(m_items.at(index));
    }
    return chosen;
}

// Each call takes a new snapshot of the settings, so a document already handed out does not change
// with later edits.
std::shared_ptr<LabelDocument> LabelSheetWindow::document() const
{
    return std::make_shared<LabelDocument>(chosenItems(), sheet(), m_title);
}

void LabelSheetWindow::updateState()
{
    // Changing the maximum can clamp m_start's value and emit valueChanged, which would run
    // updateState again from inside itself; the blocker mutes that until the function returns.
    const QSignalBlocker block(m_start);
    m_start->setMaximum(std::max(1, m_rows->value() * m_columns->value()));
    const LabelSheet current = sheet();
    const QSizeF size = current.labelSize();
    const QLocale locale;
    // After the clamp above, the start position always lies on the sheet, so here only the
    // margins, gaps and label size can make the sheet invalid.
    const bool valid = current.isValid();
    if (valid) {
        m_labelSize->setText(u"Etiket boyutu: %1 × %2 mm"_s.arg(
            locale.toString(size.width(), 'f', 1), locale.toString(size.height(), 'f', 1)));
        m_labelSize->setStyleSheet(QString());
    } else {
        m_labelSize->setText(u"Etiketler sığmıyor ya da çok küçük (en az %1 × %2 mm olmalı)."_s.arg(
            locale.toString(LabelSheet::MinimumLabelWidth, 'f', 0),
            locale.toString(LabelSheet::MinimumLabelHeight, 'f', 0)));
        m_labelSize->setStyleSheet(u"color: #b00000;"_s);
    }
    // Counts the items of whichever choice is currently checked.
    const int count = chosenItems().size();
    m_summary->setText(
        valid ? u"%1 etiket, %2 yaprak"_s.arg(count).arg(current.pageCount(count)) : QString());
    // An invalid sheet or an empty run disables preview, print and PDF alike.
    const bool printable = valid && count > 0;
    for (QPushButton *button : { m_previewButton, m_printButton, m_pdfButton })
        button->setEnabled(printable);
}

void LabelSheetWindow::preview()
{
    // The slots are public and can be called directly, so each one returns at once while its
    // button is disabled.
    if (!m_previewButton->isEnabled())
        return;
    reportoutput::show(this, document(), m_title, false);
}

void LabelSheetWindow::print()
{
    if (!m_printButton->isEnabled())
        return;
    reportoutput::printWithDialog(this, *document());
}

bool LabelSheetWindow::savePdf()
{
    if (!m_pdfButton->isEnabled())
        return false;
    // Falls back to the home folder when there is no Documents folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString path = dialogs().saveFileName(this, u"PDF Olarak Kaydet"_s,
        QDir(folder).filePath(m_title + u".pdf"_s), u"PDF dosyaları (*.pdf)"_s);
    if (path.isEmpty())
        return false;
    // Adds the extension when the chosen name lacks it: "etiket" becomes "etiket.pdf".
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    QString error;
    if (!reportoutput::writePdf(*document(), path, &error, this)) {
        // Only a non-empty error text is shown to the user.
        if (!error.isEmpty())
            dialogs().error(this, error);
        return false;
    }
    return true;
}

} // namespace belvira
