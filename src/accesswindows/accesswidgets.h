#pragma once

#include <QIcon>
#include <QMargins>
#include <QPixmap>
#include <QString>

class QDialog;
class QLabel;
class QLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace belvira {

/** The white band across the top of an access window: a 24 × 24 picture and a large heading. */
QWidget *makeHeadingBand(QWidget *parent, QLabel **heading, const QString &headingName);

/** A push button with its objectName. */
QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent);

/**
 * Lays out an editor of the access windows: the heading band on top, then fields, then
 * "btGravar" (the default button) and "btCancela" at the bottom right. Cancel rejects the
 * dialog; save is left for the caller to connect.
 */
void layOutEditor(
    QDialog *dialog, QWidget *band, QLayout *fields, QPushButton **save, QPushButton **cancel);

/**
 * Lays out a list window of the access windows: the heading band on top and body, with
 * margins around it, taking the rest. Returns the window's layout, for rows below the body.
 */
QVBoxLayout *layOutUnderBand(
    QWidget *window, QWidget *band, QLayout *body, const QMargins &margins);

/**
 * A read-only list grid: whole rows selected, the selection kept visible, bold centred
 * titles. Columns are (field name, width); a width of 0 hides the column.
 */
QTableWidget *makeListGrid(
    const QString &name, const QList<QPair<QString, int>> &columns, QWidget *parent);

/** The three 16 × 16 pictures of a permission node: 0 empty box, 1 ticked, 2 greyed tick. */
QIcon checkBoxPicture(int state);

/**
 * The 16 × 16 picture of an event-log level: 0 grey diamond with an i, 1 blue diamond with
 * an i, 2 yellow warning triangle, 3 red warning triangle.
 */
QPixmap logLevelPicture(int level);

} // namespace belvira
