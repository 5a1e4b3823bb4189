/*
 * Builds the lending page's widgets into LendingPageForm's public pointers: one tab holding a left
 * column with the lend and return groups and a right column with the book details, in widths of 3
 * to 2. Each data label is a DBText bound to a field of QUye, Query1 or QOdunc, so it shows
 * whatever row that dataset currently stands on. The lists lendDetails and returnDetails gather
 * the labels that LendingPage shows or empties together. setupUi has to run before LendingPage
 * connects its handlers, since it creates every widget they use, and the groups must be built in
 * the order setupUi calls them.
 */
#include "lendingpageform.h"

#include "boldtext.h"
#include "dataset.h"
#include "dbmemo.h"
#include "dbtext.h"
#include "dialogs.h"
#include "editguard.h"
#include "hint.h"
#include "librarydata.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace belvira {

namespace {
/** The width of the captions before both inventory-number boxes, so that the boxes line up. */
constexpr int CaptionWidth = 90;

// The short hint becomes the tooltip and the long hint the status-bar tip.
QToolButton *makeSpeedButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon,
    const QString &shortHint, const QString &longHint)
{
    auto button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(shortHint);
    button->setStatusTip(longHint);
    // Speed buttons never take the focus, so pressing one does not count as leaving a box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Built through makeButton, with a 200 by 32 minimum size so that the lend and return buttons keep
// the same size.
QPushButton *makeLargeButton(QWidget *parent, const QString &name, const QString &text,
    const QString &shortHint, const QString &longHint)
{
    QPushButton *button = makeButton(parent, name, text, shortHint, longHint);
    button->setMinimumSize(200, 32);
    return button;
}

/** "KİTABIN:" over "Alan Kodu", the caption of both inventory-number boxes. */
QWidget *bookBoxCaption(QWidget *parent)
{
    auto caption = new QWidget(parent);
    auto layout = new QVBoxLayout(caption);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto heading = new QLabel(QStringLiteral("KİTABIN:"), caption);
    makeBold(heading);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Alan Kodu"), caption));
    return caption;
}

// The width fits ten zeros plus 12 pixels whatever maxLength is, so the member box (32767
// characters) and the book boxes (7) look alike.
QLineEdit *makeNumberBox(QWidget *parent, const QString &name, int maxLength)
{
    auto box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // A paste brings no more than keys can type: no control characters, no NUL.
    guardEditText(box, refuseUntypableCharacters);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return box;
}
} // namespace

// The lend and return groups are stacked on the left and their details on the right, each column
// ending in a stretch so the groups stay at the top.
void LendingPageForm::setupUi(QWidget *page, LibraryData &data)
{
    auto layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("lendingTabs"));
    layout->addWidget(tabs);

    auto sheet = new QWidget(tabs);
    sheet->setObjectName(QStringLiteral("lendingSheet"));
    tabs->addTab(sheet, QStringLiteral("ÜYE ÖDÜNÇ KİTAP"));
    auto columns = new QHBoxLayout(sheet);
    auto left = new QVBoxLayout;
    left->addWidget(createLendGroup(sheet, data));
    left->addWidget(createReturnGroup(sheet, data));
    left->addStretch(1);
    auto right = new QVBoxLayout;
    right->addWidget(createLendDetails(sheet, data));
    right->addWidget(createReturnDetails(sheet, data));
    right->addStretch(1);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
}

// Precondition: the group's layout must already be a QFormLayout, because the cast is not checked;
// every caller sets one before adding rows. The minimum width is nine widths of "M".
DBText *LendingPageForm::addDataRow(QWidget *group, const QString &caption, const QString &name,
    Dataset *dataset, const QString &field)
{
    auto text = new DBText(group);
    text->setObjectName(name);
    makeBold(text);
    // Room for an inventory number or a short name; a long title is cut at the group's edge
    // rather than widening the page past a 1024-pixel screen.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 9);
    text->setField(dataset, field);
    static_cast<QFormLayout *>(group->layout())->addRow(caption, text);
    return text;
}

// The grid has the caption in column 0, the box in 1, the speed button in 2, and the member group
// spanning rows 0 and 1 in column 3, which is the only column that stretches.
QWidget *LendingPageForm::createLendGroup(QWidget *parent, LibraryData &data)
{
    auto group = new QGroupBox(QStringLiteral("Ödünç Kitap Ver"), parent);
    group->setObjectName(QStringLiteral("lendGroup"));
    auto layout = new QVBoxLayout(group);
    auto grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, CaptionWidth);
    layout->addLayout(grid);

    auto memberCaption = new QLabel(QStringLiteral("ÜYE NO"), group);
    makeBold(memberCaption);
    memberBox = makeNumberBox(group, QStringLiteral("Edit3"), 32767);
    memberCaption->setBuddy(memberBox);
    findMember
        = makeSpeedButton(group, QStringLiteral("SpeedButton1"), QStyle::SP_FileDialogContentsView,
            QStringLiteral("Bul"), QStringLiteral("Üye no'yu girdikten sonra Enter tuşuna basın."));
    grid->addWidget(memberCaption, 0, 0);
    grid->addWidget(memberBox, 0, 1);
    grid->addWidget(findMember, 0, 2);

    auto memberInfo = new QGroupBox(QStringLiteral(" ÜYE BİLGİLERİ "), group);
    memberInfo->setObjectName(QStringLiteral("memberInfoGroup"));
    memberInfo->setLayout(new QFormLayout);
    Dataset *qUye = &data.qUye();
    memberNumber = addDataRow(memberInfo, QStringLiteral("Üye No :"), QStringLiteral("DBText20"),
        qUye, QStringLiteral("UyeNo"));
    memberName = addDataRow(memberInfo, QStringLiteral("Adı Soyadı :"), QStringLiteral("DBText16"),
        qUye, QStringLiteral("UyeAdi"));
    // The memo stays hidden; Edit3Exit only reads its text to learn whether QUye's current member
    // has a note.
    memberNote = new DBMemo(memberInfo);
    memberNote->setObjectName(QStringLiteral("DBMemo2"));
    memberNote->setReadOnly(true);
    memberNote->setField(qUye, QStringLiteral("UyeAciklama"));
    memberNote->hide();
    grid->addWidget(memberInfo, 0, 3, 2, 1);

    // The box takes seven characters while the lookup fires at the fourth, so a fifth character
    // moves the caret past LookupPosition and shuts the lend button.
    lendBox = makeNumberBox(group, QStringLiteral("Edit2"), 7);
    clearLend = makeSpeedButton(group, QStringLiteral("SpeedButton2"), QStyle::SP_DialogResetButton,
        QStringLiteral("Temizle"), QStringLiteral("Temizle"));
    grid->addWidget(bookBoxCaption(group), 1, 0);
    grid->addWidget(lendBox, 1, 1);
    grid->addWidget(clearLend, 1, 2);
    grid->setColumnStretch(3, 1);

    // The date labels start as "...", which Button1Click cannot parse, so until activate and a
    // lookup have filled them it falls back to today and to a computed due date.
    auto bottom = new QHBoxLayout;
    auto dates = new QFormLayout;
    lentOn = new QLabel(QStringLiteral("..."), group);
    lentOn->setObjectName(QStringLiteral("Label26"));
    dueOn = new QLabel(QStringLiteral("..."), group);
    dueOn->setObjectName(QStringLiteral("Label27"));
    for (QLabel *label : { lentOn, dueOn })
        makeBold(label);
    dates->addRow(QStringLiteral("Ödünç Verildiği Tarih (Bugün) :"), lentOn);
    dates->addRow(QStringLiteral("İade Edilmesi Gereken Tarih :"), dueOn);
    bottom->addLayout(dates);
    bottom->addStretch(1);
    lendButton
        = makeLargeButton(group, QStringLiteral("Button1"), QStringLiteral("Ödünç Kitap Ver"),
            QStringLiteral("Kitabı Ver"), QStringLiteral("Belirtilen kitabı üyeye ver"));
    // "Ayırt" stands over the lend button, as wide, so that the page keeps its width.
    holdButton = makeButton(group, QStringLiteral("BtnAyirt"), QStringLiteral("Ayırt"),
        QStringLiteral("Kitabı Ayır"),
        QStringLiteral("Rafta ya da ödünçteki kitabı bu üye için ayır"));
    auto actions = new QVBoxLayout;
    actions->addWidget(holdButton);
    actions->addWidget(lendButton);
    bottom->addLayout(actions);
    layout->addLayout(bottom);
    return group;
}

// Same grid as the lend group, but aligned to the top, because the borrower group in column 3 is
// taller than the box row.
QWidget *LendingPageForm::createReturnGroup(QWidget *parent, LibraryData &data)
{
    auto group = new QGroupBox(QStringLiteral("Kitabı Geri Al"), parent);
    group->setObjectName(QStringLiteral("returnGroup"));
    auto layout = new QVBoxLayout(group);
    auto grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, CaptionWidth);
    layout->addLayout(grid);

    returnBox = makeNumberBox(group, QStringLiteral("Edit5"), 7);
    clearReturn = makeSpeedButton(group, QStringLiteral("SpeedButton3"),
        QStyle::SP_DialogResetButton, QStringLiteral("Temizle"), QStringLiteral("Temizle"));
    grid->addWidget(bookBoxCaption(group), 0, 0, Qt::AlignTop);
    grid->addWidget(returnBox, 0, 1, Qt::AlignTop);
    grid->addWidget(clearReturn, 0, 2, Qt::AlignTop);

    auto borrower = new QGroupBox(QStringLiteral(" ÜYENİN "), group);
    borrower->setObjectName(QStringLiteral("borrowerGroup"));
    borrower->setLayout(new QFormLayout);
    Dataset *qOdunc = &data.qOdunc();
    borrowerNumber = addDataRow(borrower, QStringLiteral("Üye No :"), QStringLiteral("DBText14"),
        qOdunc, QStringLiteral("OgrenciNo"));
    borrowerName = addDataRow(borrower, QStringLiteral("Adı Soyadı :"), QStringLiteral("DBText13"),
        qOdunc, QStringLiteral("OgrenciAdi"));
    grid->addWidget(borrower, 0, 3);
    grid->setColumnStretch(3, 1);

    auto bottom = new QHBoxLayout;
    bottom->addStretch(1);
    returnButton
        = makeLargeButton(group, QStringLiteral("Button2"), QStringLiteral("Kitabı Geri Al"),
            QStringLiteral("Kitabı Al"), QStringLiteral("Belirtilen kitabı geri al"));
    bottom->addWidget(returnButton);
    layout->addLayout(bottom);
    // Assigning, not appending, relies on setupUi calling this before createReturnDetails, which
    // appends its three labels to the same list; calling them in the other order would drop those
    // three.
    returnDetails = { borrowerNumber, borrowerName };
    return group;
}

// The seven labels follow Query1, so they show the book found by the lend box's lookup, and the
// idle pass empties them while the caret is away from LookupPosition.
QWidget *LendingPageForm::createLendDetails(QWidget *parent, LibraryData &data)
{
    auto group = new QGroupBox(QStringLiteral(" ÖDÜNÇ KİTAP DETAYLARI "), parent);
    group->setObjectName(QStringLiteral("lendDetailsGroup"));
    group->setLayout(new QFormLayout);
    Dataset *query1 = &data.query1();
    const auto add = [&](const QString &caption, const char *name, const char *field) {
        lendDetails.append(addDataRow(
            group, caption, QString::fromLatin1(name), query1, QString::fromLatin1(field)));
    };
    add(QStringLiteral("Adı :"), "lendTitleText", "KitapAdi");
    add(QStringLiteral("Demirbaş No :"), "lendNumberText", "DemirbasNo");
    add(QStringLiteral("Yazarı :"), "lendAuthorText", "Yazari");
    add(QStringLiteral("Çeviren :"), "lendTranslatorText", "Ceviren");
    add(QStringLiteral("Basım Yılı :"), "lendYearText", "BasimYili");
    add(QStringLiteral("Türü :"), "lendKindText", "BasimYeri");
    add(QStringLiteral("Sayfası :"), "lendPagesText", "Sayfa");
    return group;
}

// The labels follow QOdunc, the loan found by the return box, and are shown or emptied together
// with the borrower's number and name.
QWidget *LendingPageForm::createReturnDetails(QWidget *parent, LibraryData &data)
{
    auto group = new QGroupBox(QStringLiteral(" İADE EDİLEN KİTAP DETAYLARI "), parent);
    group->setObjectName(QStringLiteral("returnDetailsGroup"));
    group->setLayout(new QFormLayout);
    Dataset *qOdunc = &data.qOdunc();
    const auto add = [&](const QString &caption, const char *name, const char *field) {
        returnDetails.append(addDataRow(
            group, caption, QString::fromLatin1(name), qOdunc, QString::fromLatin1(field)));
    };
    add(QStringLiteral("Adı :"), "returnTitleText", "KitapAdi");
    add(QStringLiteral("Demirbaş No :"), "returnNumberText", "DemirbasNo");
    add(QStringLiteral("Yazarı :"), "returnAuthorText", "Yazari");
    return group;
}

} // namespace belvira
