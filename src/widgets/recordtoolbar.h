#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace belvira {

class Dataset;

/**
 * The record buttons of an editor window, left to right: new, delete, save, undo, a
 * separator, then first, previous, next and last ("ToolButton1", "ToolButton3" to
 * "ToolButton5", "ToolButton7" to "ToolButton10").
 *
 * The bar keeps the buttons' enabled state in step with its dataset: save and undo only
 * while the row is being edited or inserted, first and previous off on the first row, next
 * and last off on the last row, everything off while the dataset is closed. What a button
 * does is the editor's (onClicked). The buttons never take the focus, so the field being
 * typed in keeps it, and with it the row it edits.
 */
class RecordToolBar : public QWidget
{
    Q_OBJECT

public:
    enum Button { New, Delete, Post, Cancel, First, Prior, Next, Last };

    /** postHint and cancelHint differ between the editors; the other hints are fixed. */
    RecordToolBar(Dataset &dataset, const QString &postHint, const QString &cancelHint,
        QWidget *parent = nullptr);
    ~RecordToolBar() override;

    QToolButton *button(Button which) const { return m_buttons.at(which); }
    /** Runs handler, through the error guard, when the button is clicked. */
    void onClicked(Button which, std::function<void()> handler);
    void updateButtons();

private:
    Dataset &m_dataset;
    std::array<QToolButton *, Last + 1> m_buttons {};
};

} // namespace belvira
