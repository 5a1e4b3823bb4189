/*
 * Builds the table-purge tab: one check box per table from purgeBoxes, a progress bar and three
 * buttons. The purge button asks for nothing when no box is ticked. Otherwise it asks one question
 * for all ticked tables, adding a line for each ticked dataset whose purge is limited. It then
 * empties the ticked tables one after another through DatasetPurger, and the bar is repainted
 * after each reported step. The tab keeps no data of its own: setDatasets supplies the datasets,
 * and m_boxes[i] pairs with the i-th dataset built in purgeSelected.
 */
#include "purgetablestab.h"

#include "datasetpurger.h"
#include "dialogs.h"
#include "errorguard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace belvira {

namespace {

// One check box: the Qt object name it is given and its caption as UTF-16 text.
struct PurgeBox
{
    const char *objectName;
    const char16_t *text;
};

// In the order the tables are emptied.
const PurgeBox purgeBoxes[] = {
    { "purgeBooksBox", u"Kitap Listesini Sil" },
    { "purgeMembersBox", u"Üye Kayıtarını Sil" },
    { "purgeLoansBox", u"Üylelerdeki Kitap Litesini Sil" },
    { "purgeArchiveBox", u"Arşiv Kayıtlarını Sil" },
    { "purgeReadingsBox", u"İstatistik Kayıtlarını Sil" },
    { "purgeHoldsBox", u"Ayırtma Kayıtlarını Sil" },
};

} // namespace

PurgeTablesTab::PurgeTablesTab(QWidget *parent)
    : QWidget(parent)
{
    // page is this widget itself, so the boxes, the bar and the buttons become its children and
    // are deleted with it.
    QWidget *page = this;
    setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    // i walks m_boxes in step with purgeBoxes; the six entries there must equal TableCount, or the
    // write runs past m_boxes.
    int i = 0;
    for (const PurgeBox &box : purgeBoxes) {
        auto *check = new QCheckBox(QString::fromUtf16(box.text), page);
        check->setObjectName(QString::fromLatin1(box.objectName));
        layout->addWidget(check);
        m_boxes[i++] = check;
    }
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("purgeProgress"));
    // The 0..100 range only holds at rest; each purge replaces the maximum with its own total.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    auto *selectAll = new QPushButton(QStringLiteral("Tümünü Seç"), page);
    selectAll->setObjectName(QStringLiteral("BitBtn1"));
    auto *selectNone = new QPushButton(QStringLiteral("Tümünü Bırak"), page);
    selectNone->setObjectName(QStringLiteral("BitBtn2"));
    auto *purgeButton = new QPushButton(QStringLiteral("Seçili Kaydı Sil"), page);
    purgeButton->setObjectName(QStringLiteral("BitBtn3"));
    // None of the three becomes the button Enter presses when it has focus.
    for (QPushButton *b : { selectAll, selectNone, purgeButton })
        b->setAutoDefault(false);
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllBoxes(true); });
    connect(selectNone, &QPushButton::clicked, this, [this] { setAllBoxes(false); });
    connect(purgeButton, &QPushButton::clicked, this, guarded([this](bool) { purgeSelected(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(selectNone);
    buttons->addStretch();
    buttons->addWidget(purgeButton);
    layout->addLayout(buttons);
    layout->addStretch();
}

void PurgeTablesTab::setAllBoxes(bool checked)
{
    for (QCheckBox *box : m_boxes)
        box->setChecked(checked);
}

void PurgeTablesTab::purgeSelected()
{
    // With nothing ticked the method returns before any question is shown.
    const bool anyTicked = std::any_of(
        m_boxes.begin(), m_boxes.end(), [](const QCheckBox *box) { return box->isChecked(); });
    if (!anyTicked)
        return;
    // The order must match purgeBoxes: index 2 is both the loans box and m_datasets.loans, for
    // instance.
    const std::array<Dataset *, TableCount> datasets = { m_datasets.books, m_datasets.members,
        m_datasets.loans, m_datasets.archive, m_datasets.readings, m_datasets.holds };
    // Declining leaves every table untouched; there is one question for all ticked tables, not one
    // per table.
    if (!dialogs().confirm(this, purgeQuestion(datasets)))
        return;
    // Tables are emptied in index order; a throw from purgeTable ends the loop with the earlier
    // ticked tables already emptied.
    for (int i = 0; i < TableCount; ++i) {
        if (m_boxes[i]->isChecked())
            purgeTable(datasets[i], m_boxes[i]->text());
    }
}

QString PurgeTablesTab::purgeQuestion(const std::array<Dataset *, TableCount> &datasets)
{
    QString question
        = QStringLiteral("Bu işlem seçili verileri kalici olarak silecek. Emin misiniz ?");
    // A list narrowed by a search or a chosen member purges only what it shows: say so.
    QStringList limited;
    for (int i = 0; i < TableCount; ++i) {
        // Unticked boxes and missing datasets add no line to the question.
        if (!m_boxes[i]->isChecked() || !datasets[i])
            continue;
        const DatasetPurger::Scope scope = DatasetPurger::scope(*datasets[i]);
        if (scope.isLimited()) {
            // Example: a books list narrowed to 15 of 120 stored rows adds "• Kitap Listesini Sil:
            // liste sınırlı, tablodaki 120 kayıttan 15 kayıt silinecek."; any '&' mnemonic marker
            // is dropped from the caption.
            limited.append(
                QStringLiteral("• %1: liste sınırlı, tablodaki %2 kayıttan %3 kayıt silinecek.")
                    .arg(QString(m_boxes[i]->text()).remove(QLatin1Char('&')))
                    .arg(scope.stored)
                    .arg(scope.held));
        }
    }
    // The limited lines follow a blank line, and only when there is at least one.
    if (!limited.isEmpty())
        question += QStringLiteral("\n\n") + limited.join(QLatin1Char('\n'));
    return question;
}

void PurgeTablesTab::purgeTable(Dataset *dataset, const QString &what)
{
    // A null dataset throws std::logic_error whose text names the box caption.
    if (!dataset)
        throw std::logic_error(
            QStringLiteral("No dataset given for \"%1\"").arg(what).toStdString());
    // The bar is repainted between batches; clicks and keys wait until the purge is over,
    // so neither a second purge nor a close can start in the middle of one.
    DatasetPurger::purge(*dataset, [this](int done, int total) {
        // An empty range would turn the bar into a busy indicator; an empty table shows 0%.
        m_progress->setMaximum(std::max(total, 1));
        // Example: done 30 of total 120 shows 25%; total 0 gives maximum 1 with value 0, which is
        // 0%.
        m_progress->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace belvira
