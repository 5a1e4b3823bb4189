/*
 * A dialog wrapped around one CsvImport that lets the user adjust how a CSV file is read and
 * mapped, then imports its good rows. The constructor builds the reading controls, one combo per
 * target column, a preview table, an error list and a summary. loadFile passes the file's bytes to
 * CsvImport::load, copies the detected encoding, separator and header flag into the controls,
 * rebuilds the mapping choices and calls refresh. Each later control change pushes its value into
 * m_import and calls refresh, which validates against the store again and redraws the preview,
 * errors and summary. m_filling is set while the window itself writes to controls, so the change
 * handlers skip those programmatic changes.
 */
#include "csvimportwindow.h"

#include "dialogs.h"
#include "error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
// The order matches the items of m_separatorBox (0 semicolon, 1 comma, 2 tab): the combo index is
// used directly as an index here, and loadFile scans this array to find the index for a detected
// separator.
const QChar kSeparators[] = { u';', u',', u'\t' };
/** From this many rows on, the import shows its progress. */
constexpr int kProgressFromRows = 1000;
/** A preview cell shows this many characters at most: a long field is cut, not laid out. */
constexpr int kPreviewChars = 100;
} // namespace

// m_import is built in the initializer list before any widget because createMapping reads
// m_import.target().columns to create one combo per target column.
CsvImportWindow::CsvImportWindow(
    Connection &connection, const ImportTarget &target, QWidget *parent)
    : QDialog(parent)
    , m_import(connection, target)
{
    setObjectName(u"CsvImportWindow"_s);
    // Only the table name decides the title: "Uyeler" gives the members title and any other table
    // the books title.
    setWindowTitle(target.table == u"Uyeler"_s ? u"Üyeleri CSV Dosyasından Al"_s
                                               : u"Kitapları CSV Dosyasından Al"_s);
    auto layout = new QVBoxLayout(this);
    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName(u"fileLabel"_s);
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_fileLabel);
    layout->addWidget(createReadingRow());

    auto middle = new QHBoxLayout;
    middle->addWidget(createMapping());
    auto previewBox = new QGroupBox(u"Dosyanın ilk satırları, aktarılacakları gibi"_s, this);
    auto previewLayout = new QVBoxLayout(previewBox);
    m_preview = new QTableWidget(previewBox);
    m_preview->setObjectName(u"previewTable"_s);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setVisible(false);
    previewLayout->addWidget(m_preview);
    // Stretch 1 gives the preview all the width the mapping box leaves; vertically the middle row
    // gets 3 parts to the error box's 2.
    middle->addWidget(previewBox, 1);
    layout->addLayout(middle, 3);

    auto errorBox = new QGroupBox(u"Aktarılamayacak satırlar"_s, this);
    auto errorLayout = new QVBoxLayout(errorBox);
    m_errorList = new QListWidget(errorBox);
    m_errorList->setObjectName(u"errorList"_s);
    errorLayout->addWidget(m_errorList);
    layout->addWidget(errorBox, 2);

    auto bottom = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"summaryLabel"_s);
    m_summary->setWordWrap(true);
    bottom->addWidget(m_summary, 1);
    m_importButton = new QPushButton(u"İçe Aktar"_s, this);
    m_importButton->setObjectName(u"importButton"_s);
    // Neither button becomes the dialog's default, so pressing Enter starts no import and does not
    // close the window.
    m_importButton->setAutoDefault(false);
    auto closeButton = new QPushButton(u"Vazgeç"_s, this);
    closeButton->setObjectName(u"closeButton"_s);
    closeButton->setAutoDefault(false);
    bottom->addWidget(m_importButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    connect(m_importButton, &QPushButton::clicked, this, &CsvImportWindow::importRows);
    // Closing by rejection leaves importedRows at 0.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(960, 660);
}

CsvImportWindow::~CsvImportWindow() = default;

QWidget *CsvImportWindow::createReadingRow()
{
    auto row = new QWidget(this);
    auto layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Karakter kodlaması:"_s, row));
    m_encodingBox = new QComboBox(row);
    m_encodingBox->setObjectName(u"encodingBox"_s);
    m_encodingBox->addItems({ u"UTF-8"_s, u"Türkçe Windows (1254)"_s });
    layout->addWidget(m_encodingBox);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(u"Ayırıcı:"_s, row));
    m_separatorBox = new QComboBox(row);
    m_separatorBox->setObjectName(u"separatorBox"_s);
    m_separatorBox->addItems({ u"Noktalı virgül (;)"_s, u"Virgül (,)"_s, u"Sekme"_s });
    layout->addWidget(m_separatorBox);
    layout->addSpacing(12);
    m_headerCheck = new QCheckBox(u"İlk satırda sütun başlıkları var"_s, row);
    m_headerCheck->setObjectName(u"headerCheck"_s);
    layout->addWidget(m_headerCheck);
    layout->addStretch(1);

    // Items were added before these connections, so filling the combos fired no handler; from here
    // on every user change is pushed into m_import.
    connect(m_encodingBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        // Index 1 means code page 1254 and any other index UTF-8; a new encoding can change the
        // header texts, so the mapping choices are rebuilt before revalidating.
        m_import.setEncoding(index == 1 ? csv::Encoding::Cp1254 : csv::Encoding::Utf8);
        fillMappingChoices();
        refresh();
    });
    connect(m_separatorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A negative index is skipped so that kSeparators is never read out of range.
        if (m_filling || index < 0)
            return;
        m_import.setSeparator(kSeparators[index]);
        fillMappingChoices();
        refresh();
    });
    connect(m_headerCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        // Toggling the header decides whether the first record supplies column titles, so the
        // mapping choices change with it.
        m_import.setHasHeader(on);
        fillMappingChoices();
        refresh();
    });
    return row;
}

QWidget *CsvImportWindow::createMapping()
{
    auto box = new QGroupBox(u"Sütun eşleştirme"_s, this);
    auto outer = new QVBoxLayout(box);
    auto scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto form = new QFormLayout(inner);
    const QVector<ImportColumn> &columns = m_import.target().columns;
    for (int c = 0; c < columns.size(); ++c) {
        auto choice = new QComboBox(inner);
        choice->setObjectName(u"map_"_s + columns.at(c).field.name);
        choice->setMinimumContentsLength(14);
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        form->addRow(columns.at(c).label + u" :"_s, choice);
        // Item 0 of each combo is "(aktarılmaz)", so the index minus one is the file column: index
        // 0 gives -1 (not imported), index 3 gives file column 2.
        connect(choice, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            if (m_filling)
                return;
            m_import.setMapping(c, index - 1);
            refresh();
        });
        m_mapBoxes.append(choice);
    }
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    box->setMinimumWidth(300);
    return box;
}

bool CsvImportWindow::loadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened is reported against the parent widget and nothing is loaded.
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().error(parentWidget(),
            u"\"%1\" açılamadı: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()),
            windowTitle());
        return false;
    }
    // The refusal reason from CsvImport is added below the path, and the window's state is left as
    // it was.
    if (!m_import.load(file.readAll())) {
        dialogs().error(parentWidget(),
            u"\"%1\" içe aktarılamaz.\n%2"_s.arg(
                QDir::toNativeSeparators(path), m_import.refusal()),
            windowTitle());
        return false;
    }
    m_fileLabel->setText(u"Dosya: "_s + QDir::toNativeSeparators(path));
    // m_filling keeps the three handlers from pushing the detected values back into m_import and
    // revalidating once per control.
    m_filling = true;
    m_encodingBox->setCurrentIndex(m_import.encoding() == csv::Encoding::Cp1254 ? 1 : 0);
    // If the separator is none of the three, the combo keeps its previous index.
    for (int i = 0; i < 3; ++i) {
        if (kSeparators[i] == m_import.separator())
            m_separatorBox->setCurrentIndex(i);
    }
    m_headerCheck->setChecked(m_import.hasHeader());
    m_filling = false;
    // The mapping choices must be rebuilt before refresh, because refresh reads the mapping and
    // file columns they show.
    fillMappingChoices();
    refresh();
    return true;
}

void CsvImportWindow::fillMappingChoices()
{
    // Without m_filling, clear() and addItem would fire the mapping handlers with intermediate
    // indexes; clear() alone would call setMapping(c, -2).
    m_filling = true;
    const QStringList fileColumns = m_import.fileColumns();
    for (int c = 0; c < m_mapBoxes.size(); ++c) {
        QComboBox *choice = m_mapBoxes.at(c);
        choice->clear();
        choice->addItem(u"(aktarılmaz)"_s);
        choice->addItems(fileColumns);
        // The combo selects the stored mapping plus one: a file column of -1 selects
        // "(aktarılmaz)".
        choice->setCurrentIndex(m_import.mapping().at(c) + 1);
    }
    // The check box is set from m_import's header flag, so it follows whatever value m_import
    // holds after the last setter.
    m_headerCheck->setChecked(m_import.hasHeader());
    m_filling = false;
}

void CsvImportWindow::refresh()
{
    // validate reads the store's keys and may throw DbError; in that case only the summary
    // changes, import is disabled, and the preview and error list keep their previous content.
    try {
        m_import.validate();
    } catch (const DbError &e) {
        m_summary->setText(u"Kayıtlar okunamadı: "_s + e.message());
        m_importButton->setEnabled(false);
        return;
    }
    showPreview();
    showErrors();
    const int good = m_import.goodRowCount();
    const int bad = m_import.errors().size();
    // There are three cases: nothing to import, all rows good, or a mix, where 12 good and 3 bad
    // rows produce both counts in one sentence.
    if (good == 0 && bad == 0)
        m_summary->setText(u"Dosyada aktarılacak satır yok."_s);
    else if (bad == 0)
        m_summary->setText(u"%1 satır aktarılmaya hazır."_s.arg(good));
    else
        m_summary->setText(
            u"%1 satır aktarılmaya hazır, %2 satırda hata var."_s.arg(good).arg(bad));
    // Import is possible only when at least one row is good, even if others are bad.
    m_importButton->setEnabled(good > 0);
}

void CsvImportWindow::showPreview()
{
    const QVector<ImportColumn> &columns = m_import.target().columns;
    const QVector<csv::Record> &records = m_import.dataRecords();
    // At most PreviewRows (20) records are shown: a file with 5 data records shows 5 rows.
    const int rows = std::min(PreviewRows, int(records.size()));
    m_preview->clear();
    // The extra first column shows each record's line number in the file.
    m_preview->setColumnCount(columns.size() + 1);
    m_preview->setRowCount(rows);
    QStringList titles = { u"Satır"_s };
    for (const ImportColumn &c : columns)
        titles.append(c.label);
    m_preview->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows; ++r) {
        const csv::Record &record = records.at(r);
        m_preview->setItem(r, 0, new QTableWidgetItem(QString::number(record.line)));
        for (int c = 0; c < columns.size(); ++c) {
            const int f = m_import.mapping().at(c);
            // An unmapped target column stays empty; QVector::value returns an empty string when a
            // record has fewer fields than the mapped index.
            QString text
                = f >= 0 ? csv::unneutralised(record.fields.value(f)).trimmed() : QString();
            // For example, a 150-character field shows its first 100 characters followed by an
            // ellipsis.
            if (text.size() > kPreviewChars)
                text = text.left(kPreviewChars) + u'…';
            m_preview->setItem(r, c + 1, new QTableWidgetItem(text));
        }
    }
    m_preview->resizeColumnsToContents();
}

void CsvImportWindow::showErrors()
{
    m_errorList->clear();
    // Each bad row is listed in file order as its line followed by the reason.
    for (const CsvImport::RowError &e : m_import.errors())
        m_errorList->addItem(u"Satır %1: %2"_s.arg(e.line).arg(e.reason));
}

void CsvImportWindow::importRows()
{
    // Another copy of the program may have added books or members since the file was checked.
    refresh();
    // These counts come from the validation just run, not from the one the user last saw.
    const int good = m_import.goodRowCount();
    const int bad = m_import.errors().size();
    // With no good row there is nothing to write, so the method returns without a message.
    if (good == 0)
        return;
    // Bad rows need a confirmation whose default answer is No; declining writes nothing.
    if (bad > 0
        && !dialogs().confirmDefaultNo(this,
            u"%1 satırda hata var; bu satırlar aktarılmayacak.\nYalnızca hatasız %2 satır "
            u"aktarılsın mı?"_s.arg(bad)
                .arg(good),
            windowTitle()))
        return;

    std::unique_ptr<QProgressDialog> progress;
    // Only imports of 1000 or more rows get a progress dialog; for smaller ones the callback
    // simply returns true.
    if (good >= kProgressFromRows) {
        progress = std::make_unique<QProgressDialog>(
            u"Kayıtlar aktarılıyor…"_s, u"Vazgeç"_s, 0, good, this);
        progress->setObjectName(u"importProgress"_s);
        progress->setWindowModality(Qt::WindowModal);
        // A minimum duration of zero shows the dialog at once, instead of after Qt's default
        // delay.
        progress->setMinimumDuration(0);
    }
    int written = 0;
    try {
        // Returning false after Cancel makes run write nothing and return -1, which is handled
        // below.
        written = m_import.run([&progress](int done, int) {
            if (!progress)
                return true;
            progress->setValue(done);
            return !progress->wasCanceled();
        });
    } catch (const DbError &e) {
        // Because run writes in one transaction, a DbError means no row was added, and the window
        // stays open.
        dialogs().error(this, u"Kayıtlar aktarılamadı; hiçbir kayıt eklenmedi.\n"_s + e.message(),
            windowTitle());
        return;
    }
    // The progress dialog is closed before any result message is shown.
    progress.reset();
    if (written < 0) {
        dialogs().information(
            this, u"Aktarma durduruldu; hiçbir kayıt eklenmedi."_s, windowTitle());
        return;
    }
    // The count is recorded and the after-import hook runs before the confirmation message, and
    // only then is the dialog accepted.
    m_imported = written;
    if (m_afterImport)
        m_afterImport();
    dialogs().information(this, u"%1 kayıt aktarıldı."_s.arg(written), windowTitle());
    accept();
}

} // namespace belvira
