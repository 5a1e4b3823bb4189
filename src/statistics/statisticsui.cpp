#include "statisticsui.h"

#include "dataset.h"
#include "dialogs.h"
#include "digitsonlyfilter.h"
#include "listpage.h"
#include "srdbgrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace belvira::statisticsui {

namespace {
// 2147483647 has ten digits: longer text can never be an integer of the store.
constexpr int MaxDigits = 10;
} // namespace

QLabel *makeHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading->setFont(font);
    heading->setContentsMargins(0, 2, 0, 6);
    return heading;
}

QVBoxLayout *subPageLayout(QWidget *page, const QString &heading)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addWidget(makeHeading(heading, page));
    return layout;
}

void styleGrid(SrDBGrid *grid, const QColor &selectedText)
{
    styleListGrid(grid, selectedText);
    grid->setShowGrid(true);
}

void makeDigitsOnly(QLineEdit *edit)
{
    edit->installEventFilter(new DigitsOnlyFilter(edit));
    edit->setMaxLength(MaxDigits);
}

std::optional<int> wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void refuseText(QLineEdit *edit, const QString &acceptedText)
{
    // While the field is still finishing the change that brought the text (a paste), a new
    // text set now may be overwritten; set it again once that change is over.
    const auto putBack = [edit, acceptedText] {
        const QSignalBlocker blocker(edit);
        edit->setText(acceptedText);
    };
    const QString reason
        = DigitsOnlyFilter::refusalFor(edit->text()).value_or(DigitsOnlyFilter::refusalText());
    putBack();
    QTimer::singleShot(0, edit, putBack);
    dialogs().beep();
    dialogs().message(edit->window(), QCoreApplication::applicationName(), reason,
        Dialogs::Icon::None, QMessageBox::Ok);
}

void postAndClose(Dataset &dataset)
{
    if (dataset.isActive())
        dataset.checkBrowseMode();
    dataset.close();
}

void postAndReopen(Dataset &dataset)
{
    postAndClose(dataset);
    dataset.open();
}

} // namespace belvira::statisticsui
