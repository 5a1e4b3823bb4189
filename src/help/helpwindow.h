#pragma once

#include <QDialog>
#include <QPoint>

class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace belvira {

/**
 * "Yardım" ("TFrmYardim"): the program's usage text. It has no title bar of the system: a
 * grey strip across the top stands in for it (drag the window by it) with a flat "X" that
 * closes it; Escape closes it too. Made per use and discarded.
 */
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QWidget *titleStrip() const { return m_strip; }
    QPlainTextEdit *textArea() const { return m_text; }

    /** Makes the window, shows it modally and discards it. */
    static void showFor(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_strip = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QToolButton *m_close = nullptr;
    bool m_dragging = false;
    QPoint m_grabOffset; ///< where the strip was grabbed, from the window's top left corner
};

} // namespace belvira
