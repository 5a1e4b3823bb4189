/*
 * Shows one check box per book-list column, ticked when the column is hidden, and hands the chosen
 * visibility to a callback. The boxes invert the visibility they are given and chosenVisibility()
 * inverts it back. "Onayla" emits visibilityApplied with that result, and choose() runs the dialog
 * modally with the signal routed to the caller's function.
 */
#include "columnchooser.h"

#include "errorguard.h"
#include "toolwindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

namespace {
// One box per book-list column, by column index.
const char16_t *const columnCaptions[LocalSettings::ColumnCount] = {
    u"Demirbaş No",
    u"Kitap Adı",
    u"Yazarı",
    u"Çeviren",
    u"Türü",
    u"Cilt Sayısı",
    u"Adet",
    u"Basım Yılı",
    u"Fiyatı",
    u"Ebatları",
    u"Sayfası",
};
} // namespace

ColumnChooser::ColumnChooser(const ColumnVisibility &visible, QWidget *parent)
    : QDialog(parent)
{
    setUpToolWindow(this, QStringLiteral("TForm4"), QStringLiteral(" Görüntülecek Alan Seçimi"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *instruction = new QLabel(
        QStringLiteral("Tabloda görüntülenmeyecek alanları (Sütunları) belirleyin!"), this);
    instruction->setObjectName(QStringLiteral("instructionLabel"));
    layout->addWidget(instruction);
    // Box i and caption i belong to column i, so columnCaptions has to stay in the book list's
    // column order.
    for (int column = 0; column < LocalSettings::ColumnCount; ++column) {
        auto *box = new QCheckBox(QString::fromUtf16(columnCaptions[column]), this);
        box->setObjectName(QStringLiteral("hideColumn%1").arg(column));
        box->setChecked(!visible[column]);
        layout->addWidget(box);
        m_boxes[column] = box;
    }

    auto *apply = new QPushButton(QStringLiteral("Onayla"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(apply, &QPushButton::clicked, this,
        [this] { Q_EMIT visibilityApplied(chosenVisibility()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

ColumnChooser::ColumnVisibility ColumnChooser::chosenVisibility() const
{
    // Example: ticking only box 2 (Yazarı) gives every column visible except column 2.
    ColumnVisibility visible {};
    for (int column = 0; column < LocalSettings::ColumnCount; ++column)
        visible[column] = !m_boxes[column]->isChecked();
    return visible;
}

void ColumnChooser::choose(QWidget *parent, const ColumnVisibility &visible,
    const std::function<void(const ColumnVisibility &)> &apply)
{
    // The chooser lives on the stack for the length of exec(), which is why apply can be captured
    // by reference; the dialog is gone when choose() returns.
    ColumnChooser chooser(visible, parent);
    connect(&chooser, &ColumnChooser::visibilityApplied, &chooser,
        guarded([&apply](const ColumnVisibility &chosen) {
            // An empty std::function is skipped, so pressing Onayla with no callback does nothing.
            if (apply)
                apply(chosen);
        }));
    chooser.exec();
}

} // namespace belvira
