/*
 * Builds the pieces the access windows share: a white heading band with an information icon and a
 * large bold label, buttons that answer Enter only when made default, two layouts that put the
 * band flush at the top, a read-only grid that selects one whole row, and small painted state
 * icons. makeHeadingBand hands its label back through heading so callers set the text later. Its
 * layout holds the icon at index 0 and the label at index 1, so callers can insert widgets after
 * them.
 */
#include "accesswidgets.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

QWidget *makeHeadingBand(QWidget *parent, QLabel **heading, const QString &headingName)
{
    // The band has its own palette and fills its background, so it stays black on white whatever
    // the dialog's palette is.
    auto band = new QWidget(parent);
    band->setObjectName(u"headingBand"_s);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    band->setFixedHeight(41);
    auto icon = new QLabel(band);
    icon->setObjectName(u"Image1"_s);
    icon->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    icon->setFixedSize(24, 24);
    auto label = new QLabel(band);
    label->setObjectName(headingName);
    QFont font = label->font();
    // The heading is one and a half times the inherited point size, so a 9-point default becomes
    // 13.5.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    label->setFont(font);
    auto layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon);
    layout->addWidget(label, 1);
    *heading = label;
    return band;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With auto-default off, a focused button does not become the one Enter presses; only a button
    // given setDefault does.
    button->setAutoDefault(false);
    return button;
}

void layOutEditor(
    QDialog *dialog, QWidget *band, QLayout *fields, QPushButton **save, QPushButton **cancel)
{
    *save = makeButton(QStringLiteral("btGravar"), QStringLiteral("&Gravar"), dialog);
    (*save)->setDefault(true);
    *cancel = makeButton(QStringLiteral("btCancela"), QStringLiteral("&Cancelar"), dialog);
    auto buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 10);
    buttons->addStretch(1);
    buttons->addWidget(*save);
    buttons->addWidget(*cancel);

    // Zero outer margins let the band span the whole width, and the stretch keeps the buttons at
    // the bottom when the dialog is taller than its fields.
    auto layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QVBoxLayout *layOutUnderBand(QWidget *window, QWidget *band, QLayout *body, const QMargins &margins)
{
    // The margins go on body, not on the window layout, so the band still touches the edges while
    // the body is inset.
    body->setContentsMargins(margins);
    auto layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body, 1);
    return layout;
}

QTableWidget *makeListGrid(
    const QString &name, const QList<QPair<QString, int>> &columns, QWidget *parent)
{
    auto grid = new QTableWidget(0, int(columns.size()), parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    grid->horizontalHeader()->setFont(bold);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < columns.size(); ++c) {
        auto title = new QTableWidgetItem(columns[c].first);
        // The header text starts as the field name and callers may retitle it, while the name
        // stays in UserRole.
        title->setData(Qt::UserRole, columns[c].first); // the field shown
        grid->setHorizontalHeaderItem(c, title);
        if (columns[c].second == 0)
            grid->setColumnHidden(c, true);
        else
            grid->setColumnWidth(c, columns[c].second);
    }
    return grid;
}

QIcon checkBoxPicture(int state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // State 2 gets a grey frame and grey fill, and every other state a dark frame on white. Any
    // state above 0 adds a tick, which is black unless the state is 2, so a negative state looks
    // like 0.
    const QColor frame = state == 2 ? QColor(150, 150, 150) : QColor(40, 40, 40);
    p.setPen(QPen(frame, 1));
    p.setBrush(state == 2 ? QColor(225, 225, 225) : Qt::white);
    // The half-pixel origin puts the 1-pixel frame on whole pixels under antialiasing, so it is
    // not smeared over two.
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (state > 0) {
        p.setPen(QPen(state == 2 ? QColor(140, 140, 140) : QColor(0, 0, 0), 2));
        QPainterPath tick;
        tick.moveTo(4.5, 8);
        tick.lineTo(7, 10.5);
        tick.lineTo(11.5, 5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return QIcon(pixmap);
}

QPixmap logLevelPicture(int level)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    QColor fill;
    QString letter;
    // Levels 0 and 1, and anything lower, draw a diamond with an i. Every level above 1 draws a
    // triangle with an exclamation mark, which is red unless the level is exactly 2.
    if (level <= 1) {
        shape.moveTo(8, 0.5);
        shape.lineTo(15.5, 8);
        shape.lineTo(8, 15.5);
        shape.lineTo(0.5, 8);
        shape.closeSubpath();
        fill = level == 0 ? QColor(150, 150, 150) : QColor(40, 90, 210);
        letter = u"i"_s;
    } else {
        shape.moveTo(8, 0.5);
        shape.lineTo(15.5, 15);
        shape.lineTo(0.5, 15);
        shape.closeSubpath();
        fill = level == 2 ? QColor(245, 200, 20) : QColor(215, 30, 30);
        letter = u"!"_s;
    }
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawPath(shape);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(level == 2 ? Qt::black : Qt::white);
    // Triangles draw their letter 3 pixels lower, where the shape is wider. The yellow fill of
    // level 2 gets a black letter and every other fill a white one.
    p.drawText(QRectF(0, level <= 1 ? 0 : 3, 16, 14), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace belvira
