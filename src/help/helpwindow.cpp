/*
 * Builds a frameless, fixed-size help dialog. A grey strip holds a bold title and a flat "X" that
 * rejects the dialog; below it is a read-only typewriter-font pane filled with helpText(). With no
 * system title bar, the dialog filters the strip's mouse events itself. A left press first asks
 * the window system to move the window; where that is refused, the dialog records the grab offset
 * and moves the window on each mouse move until the left button is released. showFor makes the
 * window on the stack and runs it modally.
 */
#include "helpwindow.h"

#include "boldtext.h"
#include "helptext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace belvira {

namespace {
// The whole window, strip and text included; setFixedSize keeps it from being resized.
constexpr QSize ClientSize(574, 363);
constexpr int StripHeight = 24;
const QColor stripColour(0x80, 0x80, 0x80);
// A pale blue, the colour of the program's reading panes.
const QColor textBackground(0xD6, 0xDF, 0xF7);

// A list of fallback families and a fixed-pitch typewriter hint, so a monospaced font is used even
// where Courier New is not installed.
QFont typewriterFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setFamilies({ QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
        QStringLiteral("DejaVu Sans Mono") });
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmYardim"));
    setWindowTitle(QStringLiteral("Yardım"));
    // FramelessWindowHint removes the system title bar, which is why the strip and its dragging
    // are built below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(ClientSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1); // a thin edge, since there is no frame
    layout->setSpacing(0);

    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("titleStrip"));
    m_strip->setFixedHeight(StripHeight);
    m_strip->setAutoFillBackground(true);
    QPalette stripColours = m_strip->palette();
    stripColours.setColor(QPalette::Window, stripColour);
    stripColours.setColor(QPalette::WindowText, Qt::white);
    stripColours.setColor(QPalette::ButtonText, Qt::white);
    m_strip->setPalette(stripColours);
    m_strip->setCursor(Qt::SizeAllCursor);
    // The dialog filters the strip's events, so eventFilter receives every press, move and release
    // on it.
    m_strip->installEventFilter(this);

    auto *stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(8, 0, 2, 0);
    auto *title = new QLabel(QStringLiteral("Yardım"), m_strip);
    title->setObjectName(QStringLiteral("titleLabel"));
    makeBold(title);
    // Presses on the title drag the window as well.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    stripLayout->addWidget(title);
    stripLayout->addStretch();
    m_close = new QToolButton(m_strip);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setText(QStringLiteral("X"));
    // The X shares the title's font, which is bold once makeBold has run on the line above.
    m_close->setFont(title->font());
    m_close->setAutoRaise(true); // flat
    m_close->setToolTip(QStringLiteral("Kapat"));
    // An arrow cursor over the button, in place of the move cursor the strip shows everywhere
    // else.
    m_close->setCursor(Qt::ArrowCursor);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    stripLayout->addWidget(m_close);
    layout->addWidget(m_strip);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setReadOnly(true);
    m_text->setFont(typewriterFont());
    // Lines wrap at the pane's width, so no horizontal scrolling is ever needed; the vertical bar
    // is always shown.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette textColours = m_text->palette();
    textColours.setColor(QPalette::Base, textBackground);
    textColours.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(textColours);
    m_text->setPlainText(helpText());
    layout->addWidget(m_text);
}

void HelpWindow::showFor(QWidget *parent)
{
    HelpWindow window(parent);
    window.exec();
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the strip is handled here; events of any other watched object go to the base class
    // unchanged.
    if (watched != m_strip)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Presses with other buttons fall through to default handling and start no drag.
        if (mouse->button() != Qt::LeftButton)
            break;
        // The window manager moves the window as if its title bar had been grabbed; where it
        // cannot, the window follows the mouse itself.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // The offset keeps the grabbed point under the mouse. Window at (100,50) and press at
        // (130,60) give (30,10); a later move to (200,90) puts the window at (170,80).
        m_grabOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        // Moves count only during a manual drag; after a system move m_dragging stays false and
        // they pass on.
        if (m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grabOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only the left button's release ends a manual drag; other releases pass to the base
        // class.
        if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace belvira
