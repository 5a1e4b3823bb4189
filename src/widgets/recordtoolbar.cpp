/*
 * Builds a bar of eight record tool buttons over a Dataset and keeps their enabled state current.
 * The constructor creates the buttons from a table indexed by the Button enum. It connects every
 * dataset signal that can change the row, the row count or the editing state to updateButtons.
 * Editors attach actions with onClicked, which runs them through the error guard.
 */
#include "recordtoolbar.h"

#include "dataset.h"
#include "errorguard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace belvira {

RecordToolBar::RecordToolBar(
    Dataset &dataset, const QString &postHint, const QString &cancelHint, QWidget *parent)
    : QWidget(parent)
    , m_dataset(dataset)
{
    setObjectName(QStringLiteral("recordToolBar"));
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    struct Description
    {
        const char *name;
        QString hint;
        QStyle::StandardPixmap icon;
    };
    // The entries must stay in the order of the Button enum, because entry i becomes m_buttons[i].
    const Description descriptions[] = {
        { "ToolButton1", QStringLiteral("Yeni Kayıt"), QStyle::SP_FileIcon },
        { "ToolButton3", QStringLiteral("Kayıt Sil"), QStyle::SP_TrashIcon },
        { "ToolButton4", postHint, QStyle::SP_DialogSaveButton },
        { "ToolButton5", cancelHint, QStyle::SP_DialogCancelButton },
        { "ToolButton7", QStringLiteral("İlk Kayıt"), QStyle::SP_MediaSkipBackward },
        { "ToolButton8", QStringLiteral("Önceki Kayıt"), QStyle::SP_MediaSeekBackward },
        { "ToolButton9", QStringLiteral("Sonraki Kayıt"), QStyle::SP_MediaSeekForward },
        { "ToolButton10", QStringLiteral("Son Kayıt"), QStyle::SP_MediaSkipForward },
    };
    for (int i = 0; i <= Last; ++i) {
        // The separator goes before First, between the editing and the moving buttons.
        if (i == First) {
            auto separator = new QFrame(this);
            separator->setObjectName(QStringLiteral("toolBarSeparator"));
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            layout->addSpacing(4);
            layout->addWidget(separator);
            layout->addSpacing(4);
        }
        const Description &d = descriptions[i];
        auto button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(d.name));
        button->setToolTip(d.hint);
        button->setStatusTip(d.hint);
        button->setIcon(style()->standardIcon(d.icon));
        button->setAutoRaise(true);
        // NoFocus keeps the focus, and so the row being edited, in the field typed in.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        m_buttons[i] = button;
    }

    connect(&m_dataset, &Dataset::reset, this, &RecordToolBar::updateButtons);
    connect(&m_dataset, &Dataset::rowInserted, this, &RecordToolBar::updateButtons);
    connect(&m_dataset, &Dataset::rowRemoved, this, &RecordToolBar::updateButtons);
    connect(&m_dataset, &Dataset::currentChanged, this, &RecordToolBar::updateButtons);
    connect(&m_dataset, &Dataset::stateChanged, this, &RecordToolBar::updateButtons);
    updateButtons();
}

RecordToolBar::~RecordToolBar() = default;

void RecordToolBar::onClicked(Button which, std::function<void()> handler)
{
    // The lambda takes and ignores clicked's checked argument, so any handler with no parameters
    // fits.
    connect(m_buttons.at(which), &QToolButton::clicked, this,
        guarded([handler = std::move(handler)](auto &&...) { handler(); }));
}

void RecordToolBar::updateButtons()
{
    const bool active = m_dataset.isActive();
    const bool editing = m_dataset.isEditing();
    // recNo is 1-based, and 0 stands for a closed dataset. With recNo 0, notFirst and notLast are
    // both false, so no move button is on.
    const int recNo = active ? m_dataset.recNo() : 0;
    const int count = active ? m_dataset.recordCount() : 0;
    const bool notFirst = recNo > 1;
    // With 5 records on record 5, notFirst is true and notLast is false: only First and Prior stay
    // on.
    const bool notLast = recNo > 0 && recNo < count;
    m_buttons[New]->setEnabled(active);
    m_buttons[Delete]->setEnabled(active);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[First]->setEnabled(notFirst);
    m_buttons[Prior]->setEnabled(notFirst);
    m_buttons[Next]->setEnabled(notLast);
    m_buttons[Last]->setEnabled(notLast);
}

} // namespace belvira
