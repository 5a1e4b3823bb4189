/*
 * Lays out the status bar as two sunken label panels: a fixed 200-pixel position panel, then a
 * hint panel that takes the rest of the width. The accessors only read and write those labels'
 * text. showReadOnlyMark() adds a red permanent label at the right edge.
 */
#include "mainstatusbar.h"

#include <QLabel>

namespace belvira {

using namespace Qt::StringLiterals;

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(u"StatusBar1"_s);
    setSizeGripEnabled(true);

    m_position = new QLabel(this);
    m_position->setObjectName(u"statusPositionPanel"_s);
    m_position->setFixedWidth(200);
    m_position->setFrameShape(QFrame::Panel);
    m_position->setFrameShadow(QFrame::Sunken);
    addWidget(m_position);

    // Starts as one blank, the same form that showLongHint gives an empty hint.
    m_hint = new QLabel(u" "_s, this);
    m_hint->setObjectName(u"statusHintPanel"_s);
    m_hint->setFrameShape(QFrame::Panel);
    m_hint->setFrameShadow(QFrame::Sunken);
    // Stretch 1 gives the hint panel all the width left after the fixed position panel.
    addWidget(m_hint, 1);
}

QString MainStatusBar::positionText() const
{
    return m_position->text();
}

void MainStatusBar::setPositionText(const QString &text)
{
    m_position->setText(text);
}

QString MainStatusBar::hintText() const
{
    return m_hint->text();
}

void MainStatusBar::showLongHint(const QString &longPart)
{
    // For example, "abc" is shown as " abc".
    m_hint->setText(u" "_s + longPart);
}

void MainStatusBar::showReadOnlyMark()
{
    auto mark = new QLabel(u" Salt okunur: değişiklikler kaydedilmez "_s, this);
    mark->setObjectName(u"readOnlyMark"_s);
    mark->setFrameShape(QFrame::Panel);
    mark->setFrameShadow(QFrame::Sunken);
    mark->setStyleSheet(u"QLabel { color: white; background: #b00020; font-weight: bold; }"_s);
    // A permanent widget sits at the right and is not covered by temporary messages; each call
    // adds another label.
    addPermanentWidget(mark);
}

} // namespace belvira
