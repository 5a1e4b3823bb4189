#pragma once

#include "localsettings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;

namespace belvira {

/**
 * " Görüntülecek Alan Seçimi": one box per book-list column, ticked for a hidden column.
 * "Onayla" hands the choice on at once and leaves the window open; "Kapat" closes it. The
 * file is not touched here: the main window saves the visibility when it closes.
 */
class ColumnChooser : public QDialog
{
    Q_OBJECT

public:
    using ColumnVisibility = LocalSettings::ColumnVisibility;

    /** visible: the columns' visibility now; their boxes start unticked. */
    explicit ColumnChooser(const ColumnVisibility &visible, QWidget *parent = nullptr);

    /** The visibility the boxes stand for now. */
    ColumnVisibility chosenVisibility() const;

    /** Makes a chooser, shows it modally and discards it; apply runs at every "Onayla". */
    static void choose(QWidget *parent, const ColumnVisibility &visible,
        const std::function<void(const ColumnVisibility &)> &apply);

Q_SIGNALS:
    /** "Onayla" was pressed: visible[i] is true when column i is to be shown. */
    void visibilityApplied(const belvira::LocalSettings::ColumnVisibility &visible);

private:
    std::array<QCheckBox *, LocalSettings::ColumnCount> m_boxes {};
};

} // namespace belvira
