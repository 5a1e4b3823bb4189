#include "bookeditor.h"

#include "capitalizefilter.h"
#include "dataset.h"
#include "dbedit.h"
#include "deletebook.h"
#include "errorguard.h"
#include "fieldcolour.h"
#include "fieldlink.h"
#include "isbnfetcher.h"
#include "isbnfield.h"
#include "isbnnumber.h"
#include "recordtoolbar.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

namespace {

constexpr int InventoryChars = 4;

/** One field of the window: its label, column, name and place (row, left or right side). */
struct FieldPlace
{
    const char *label;
    const char *column;
    const char *name;
    int row;
    bool right;
};

// In tab order. The title's label really reads "Katabın".
constexpr FieldPlace Fields[] = {
    { "Demirbaş No :", "DemirbasNo", "inventoryNumberEdit", 0, false },
    { "Katabın Adı :", "KitapAdi", "titleEdit", 1, false },
    { "Yazarı :", "Yazari", "authorEdit", 2, false },
    { "Çeviren :", "Ceviren", "translatorEdit", 3, false },
    { "Türü :", "BasimYeri", "kindEdit", 4, false },
    { "Sayfası :", "Sayfa", "pagesEdit", 5, false },
    { "Cilt Sayısı :", "CiltSayisi", "volumesEdit", 1, true },
    { "Adet :", "Adet", "copiesEdit", 2, true },
    { "Basım Yılı :", "BasimYili", "yearEdit", 3, true },
    { "Fiyatı :", "Fiyat", "priceEdit", 4, true },
    { "Ebatları :", "Ebat", "sizeEdit", 5, true },
};

/**
 * Focus that moves to another window (a message box, another program) or to a context menu
 * does not leave the field as far as this window is concerned.
 */
bool leavesField(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
}

} // namespace

BookEditor::BookEditor(Dataset &query1, QWidget *parent)
    : QDialog(parent)
    , m_query1(query1)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Kayıt Ekle / Düzenle"));
    setWindowFlags(
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(createFields());
    layout->addWidget(createButtons());
}

BookEditor::~BookEditor()
{
    // The fields may still lose the focus while they are destroyed; this window no longer
    // answers for them then.
    for (DBEdit *field : std::as_const(m_fields))
        field->removeEventFilter(this);
}

QWidget *BookEditor::createFields()
{
    auto panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fieldPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(6);
    grid->setColumnMinimumWidth(2, 16);
    auto capitalize = new CapitalizeFilter(this);

    for (const FieldPlace &place : Fields) {
        auto edit = new DBEdit(panel);
        edit->setObjectName(QString::fromLatin1(place.name));
        edit->setField(&m_query1, QString::fromLatin1(place.column));
        edit->installEventFilter(capitalize);
        edit->installEventFilter(this);
        setFieldColour(edit, Qt::white);
        auto label = new QLabel(QString::fromUtf8(place.label), panel);
        label->setBuddy(edit);
        const int column = place.right ? 3 : 0;
        grid->addWidget(label, place.row, column, Qt::AlignRight);
        grid->addWidget(edit, place.row, column + 1);
        edit->setFixedWidth(place.right ? 110 : 250);
        if (!m_fields.isEmpty())
            setTabOrder(m_fields.last(), edit);
        m_fields.append(edit);
    }
    m_inventory = m_fields.first();
    m_inventory->setCharLimit(InventoryChars);
    m_inventory->setFixedWidth(70);

    auto isbnLabel = new QLabel(QStringLiteral("ISBN :"), panel);
    grid->addWidget(isbnLabel, 6, 0, Qt::AlignRight);
    grid->addWidget(createIsbnRow(panel), 6, 1, 1, 4);
    isbnLabel->setBuddy(m_isbn);
    setTabOrder(m_fields.last(), m_isbn);
    return panel;
}

QWidget *BookEditor::createIsbnRow(QWidget *panel)
{
    auto row = new QWidget(panel);
    auto layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_isbn = new IsbnField(m_query1, row);
    m_isbn->installEventFilter(this);
    setFieldColour(m_isbn, Qt::white);
    m_isbn->setFixedWidth(160);
    auto fetch = new QPushButton(row);
    auto status = new QLabel(row);
    status->setObjectName(QStringLiteral("isbnStatus"));
    status->setWordWrap(true);
    // Wide enough for two lines of a message, never wider than the window's fields.
    status->setFixedWidth(330);
    m_fetcher = new IsbnFetcher(*this, fetch, status);
    layout->addWidget(m_isbn);
    layout->addWidget(fetch);
    layout->addWidget(status, 1);
    connect(m_isbn, &IsbnField::entered, this, guarded([this] { isbnEntered(); }));
    connect(m_fetcher, &IsbnFetcher::done, this, [this] {
        // Filled in: the teacher goes on with the inventory number, then saves.
        if (isVisible() && m_inventory->text().isEmpty())
            m_inventory->setFocus(Qt::OtherFocusReason);
    });
    return row;
}

void BookEditor::setIsbnLookupSettings(std::function<IsbnLookupSettings()> settings)
{
    m_fetcher->setSettings(std::move(settings));
}

void BookEditor::isbnEntered()
{
    const bool pile = m_fetcher->settings().fetchAfterScan;
    const QString typed = m_isbn->text();
    const QString isbn13 = IsbnNumber::toIsbn13(typed);
    // Typing into the ISBN box alone puts the row into edit state without changing it.
    const bool untouched = !m_query1.isEditing()
        || (m_query1.state() == Dataset::State::Edit && !m_query1.isModified());
    const bool savedBook = m_query1.isActive() && !m_query1.isEmpty() && untouched;
    if (pile && m_isbn->hasUncommittedText() && !isbn13.isEmpty() && savedBook
        && !m_query1.asString(QStringLiteral("ISBN")).isEmpty()
        && m_query1.asString(QStringLiteral("ISBN")) != isbn13) {
        // The next book of the pile: the book on screen stays as it was saved.
        if (m_query1.isEditing())
            m_query1.cancel();
        m_isbn->revert();
        newRecord();
        m_isbn->setText(typed);
        m_isbn->setModified(true);
    }
    if (!m_isbn->commit()) {
        m_isbn->selectAll(); // the next scan replaces the refused number
        return;
    }
    if (pile && !m_isbn->text().isEmpty() && !m_fetcher->isRunning())
        m_fetcher->fetch();
}

QWidget *BookEditor::createButtons()
{
    auto panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("buttonPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto row = new QHBoxLayout(panel);
    m_toolBar
        = new RecordToolBar(m_query1, QStringLiteral("Kaydet"), QStringLiteral("İptal"), panel);
    m_toolBar->onClicked(RecordToolBar::New, [this] { newRecord(); });
    m_toolBar->onClicked(RecordToolBar::Delete, [this] { deleteRecord(); });
    m_toolBar->onClicked(RecordToolBar::Post, [this] { postRecord(); });
    m_toolBar->onClicked(RecordToolBar::Cancel, [this] { cancelRecord(); });
    m_toolBar->onClicked(RecordToolBar::First, [this] { moveTo(&Dataset::first); });
    m_toolBar->onClicked(RecordToolBar::Prior, [this] { moveTo(&Dataset::prior); });
    m_toolBar->onClicked(RecordToolBar::Next, [this] { moveTo(&Dataset::next); });
    m_toolBar->onClicked(RecordToolBar::Last, [this] { moveTo(&Dataset::last); });

    auto close = new QPushButton(QStringLiteral("Kapat"), panel);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter in a field must not close the window.
    close->setAutoDefault(false);
    close->setDefault(false);
    row->addWidget(m_toolBar);
    row->addStretch(1);
    row->addWidget(close);
    setTabOrder(m_isbn, close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

DBEdit *BookEditor::fieldEdit(const QString &column) const
{
    for (DBEdit *edit : m_fields) {
        if (edit->fieldName() == column)
            return edit;
    }
    return nullptr;
}

QString BookEditor::zeroFilled(const QString &inventoryNumber)
{
    const int size = inventoryNumber.size();
    if (size == 0 || size >= InventoryChars)
        return inventoryNumber;
    return QString(InventoryChars - size, QLatin1Char('0')) + inventoryNumber;
}

void BookEditor::padInventoryNumber()
{
    const QString text = m_inventory->text();
    const QString padded = zeroFilled(text);
    if (padded == text)
        return;
    // The edit does not echo a value it writes itself, so it is shown again once written.
    if (m_inventory->link().writeValue(padded))
        m_inventory->refresh();
}

void BookEditor::newRecord()
{
    if (!m_isbn->commit()) {
        m_isbn->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_inventory->setFocus(Qt::OtherFocusReason);
    padInventoryNumber(); // the focus may have been there already
    m_query1.append();
}

void BookEditor::deleteRecord()
{
    askAndDeleteBook(this, m_query1);
}

bool BookEditor::settleTypedFields()
{
    padInventoryNumber();
    if (m_isbn->commit())
        return true;
    m_isbn->setFocus(Qt::OtherFocusReason);
    return false;
}

void BookEditor::postRecord()
{
    if (settleTypedFields())
        m_query1.post();
}

void BookEditor::cancelRecord()
{
    m_query1.cancel();
}

void BookEditor::moveTo(void (Dataset::*move)())
{
    if (settleTypedFields())
        (m_query1.*move)();
}

void BookEditor::showEvent(QShowEvent *event)
{
    // A field that had the focus when the window was last hidden never saw it go.
    for (DBEdit *field : std::as_const(m_fields))
        setFieldColour(field, Qt::white);
    QDialog::showEvent(event);
    m_inventory->setFocus(Qt::OtherFocusReason);
    if (m_inventory->hasFocus())
        setFieldColour(m_inventory, Qt::yellow);
    m_toolBar->updateButtons();
}

void BookEditor::done(int result)
{
    bool settled = false;
    if (!runGuarded([this, &settled] {
            settled = settleTypedFields();
            if (settled)
                m_query1.checkBrowseMode();
        })
        || !settled)
        return;
    QDialog::done(result);
}

void BookEditor::hideEvent(QHideEvent *event)
{
    // Closing keeps the row's changes pending; they are written with the padded number.
    padInventoryNumber();
    QDialog::hideEvent(event);
}

bool BookEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && (m_fields.contains(qobject_cast<DBEdit *>(edit)) || edit == m_isbn)) {
            if (event->type() == QEvent::FocusIn) {
                setFieldColour(edit, Qt::yellow);
            } else if (leavesField(static_cast<QFocusEvent *>(event))) {
                setFieldColour(edit, Qt::white);
                padInventoryNumber();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace belvira
