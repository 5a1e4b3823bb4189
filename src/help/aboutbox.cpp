/*
 * Builds the "about" dialog. At the top left is the window icon, if there is one. Beside it stand
 * three shadowed lines, in growing sizes: the school, the class and the program name. Below come a
 * panel of address links, when any are given, and an OK button that accepts the dialog. The text
 * accessors read the shadowed lines back. programLinks keeps only the build-time addresses that
 * are not blank. showFor combines these for one modal showing of a box that lives on the stack.
 */
#include "aboutbox.h"

#include "aboutlinks.h"
#include "shadowlabel.h"
#include "toolwindow.h"
#include "version.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

namespace {
// Letter heights in pixels for each line, so the program name stands largest and the school
// smallest.
constexpr int SchoolPixels = 16;
constexpr int ClassPixels = 19;
constexpr int ProgramPixels = 24;
constexpr int IconPixels = 64;

// Makes one named shadowed line at the given letter height and appends it to the column of lines;
// the pointer is kept by the caller for the accessors.
ShadowLabel *addLine(QVBoxLayout *layout, const QString &name, const QString &text, int pixels)
{
    auto *line = new ShadowLabel(text, pixels);
    line->setObjectName(name);
    layout->addWidget(line);
    return line;
}
} // namespace

AboutBox::AboutBox(
    const QString &school, const QString &className, const QList<Link> &links, QWidget *parent)
    : QDialog(parent)
{
    setUpToolWindow(this, QStringLiteral("TForm7"), QStringLiteral(" Hakkında"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    const QIcon icon = QApplication::windowIcon();
    // With no window icon there is no picture and no spacing, and the lines start at the left
    // edge.
    if (!icon.isNull()) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("programIcon"));
        picture->setPixmap(icon.pixmap(IconPixels, IconPixels));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
        top->addSpacing(12);
    }

    auto *lines = new QVBoxLayout;
    // Stretch 1 lets the column of lines take any width left over beside the icon.
    top->addLayout(lines, 1);
    m_school = addLine(lines, QStringLiteral("schoolLabel"), school, SchoolPixels);
    m_class = addLine(lines, QStringLiteral("classLabel"), className, ClassPixels);
    lines->addSpacing(6);
    m_program = addLine(
        lines, QStringLiteral("programLabel"), QString::fromUtf16(programName), ProgramPixels);

    // With no links given, no panel is made at all, so the button follows the lines directly.
    if (!links.isEmpty()) {
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("linkPanel"));
        panel->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(panel);
        for (const Link &link : links) {
            // Each link takes the next free row of the grid: caption in column 0, address in
            // column 1.
            const int row = grid->rowCount();
            auto *caption = new QLabel(link.caption, panel);
            caption->setEnabled(false); // drawn greyed, as a caption beside the link
            grid->addWidget(caption, row, 0);
            auto *label = new AddressLabel(link.address, link.kind, panel);
            // Names run from linkLabel1 upward in the order of links, because m_links grows only
            // after the name is set.
            label->setObjectName(QStringLiteral("linkLabel%1").arg(m_links.size() + 1));
            grid->addWidget(label, row, 1);
            m_links.append(label);
        }
        // Only the address column widens, so the captions keep their own width.
        grid->setColumnStretch(1, 1);
        layout->addWidget(panel);
    }

    auto *close = new QPushButton(QStringLiteral("Tamam"), this);
    close->setObjectName(QStringLiteral("okButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The dialog is fixed to its layout's size hint; it shrinks or grows with its contents and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutBox::schoolText() const
{
    return m_school->text();
}

QString AboutBox::classText() const
{
    return m_class->text();
}

QString AboutBox::programText() const
{
    return m_program->text();
}

QList<AboutBox::Link> AboutBox::programLinks()
{
    // Three fixed candidates, always in this order: two web pages, then a mail address.
    const QList<Link> all = {
        { QStringLiteral("Web :"), QString::fromUtf8(aboutlinks::webPage1),
            AddressLabel::Kind::Web },
        { QStringLiteral("Web :"), QString::fromUtf8(aboutlinks::webPage2),
            AddressLabel::Kind::Web },
        { QStringLiteral("Msn :"), QString::fromUtf8(aboutlinks::mailAddress),
            AddressLabel::Kind::Mail },
    };
    QList<Link> given;
    for (const Link &link : all) {
        // Blank or whitespace-only addresses are dropped. If the second web page is empty, the
        // result is the first web page and then the mail address.
        if (!link.address.trimmed().isEmpty())
            given.append(link);
    }
    return given;
}

void AboutBox::showFor(QWidget *parent, const QString &school, const QString &className)
{
    // The box lives on the stack: exec() blocks until it is closed, and the box is destroyed when
    // showFor returns.
    AboutBox box(school, className, programLinks(), parent);
    box.exec();
}

} // namespace belvira
