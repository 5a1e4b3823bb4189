/*
 * Builds the fixed-width grey left menu. A bold, centred, wrapping date label sits at the top,
 * then six tall buttons made from a static table, then a stretch that pushes them upward. The
 * buttons are kept in m_buttons in table order; button() searches that list by object name, and
 * buttons() returns it.
 */
#include "leftmenupanel.h"

#include "boldtext.h"
#include "hint.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

LeftMenuPanel::LeftMenuPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"Panel3"_s);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xa0, 0xa0, 0xa4));
    setPalette(grey);
    // A fixed width of 200 pixels keeps the panel the same size however the window is resized.
    setFixedWidth(200);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 8);
    layout->setSpacing(6);

    m_date = new QLabel(this);
    m_date->setObjectName(u"Label3"_s);
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setWordWrap(true);
    makeBold(m_date);
    layout->addWidget(m_date);
    layout->addSpacing(8);

    struct ButtonDef
    {
        const char16_t *name;
        const char16_t *caption;
        const char16_t *hint;
    };
    // Table order is the on-screen order, so BtnMenu3 comes first; object names do not follow the
    // visual order.
    static constexpr ButtonDef defs[] = {
        { u"BtnMenu3", u"Kitap Ver/Al", u"Kitap Alışverişi|Ödünç kitap işlemleri" },
        { u"BtnMenu1", u"Kitap Listesi", u"Kitap Listesi|Kayıtlı kitap listesi" },
        { u"BtnMenu5", u"Üye Listesi", u"Üye Listesi|Kayıtlı üye listesi" },
        { u"BtnMenu6", u"Üyelerdeki Kitaplar", u"Üye/Kitap|Üyelerdeki kitap listesi" },
        { u"BtnMenu2", u"Arşiv", u"Arşiv Listesi|Arive kaldırılan kitapların listesi" },
        { u"BtnMenu4", u"İstatistikler", u"İstatistikler|Okunan kitaplarla ilgili istatistikler" },
    };
    for (const ButtonDef &def : defs) {
        auto button = new QPushButton(QString::fromUtf16(def.caption), this);
        button->setObjectName(QString::fromUtf16(def.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(40);
        setHint(button, QString::fromUtf16(def.hint));
        layout->addWidget(button);
        m_buttons.append(button);
    }
    layout->addStretch(1);
}

QPushButton *LeftMenuPanel::button(const QString &name) const
{
    // Linear search over the buttons; an unknown name gives null.
    for (QPushButton *b : m_buttons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

void LeftMenuPanel::setDate(const QDate &date)
{
    // A Turkish locale is used whatever the system locale. The format gives the day without a
    // leading zero, the full month name, the four-digit year, a dash, and the full weekday name.
    m_date->setText(
        QLocale(QLocale::Turkish, QLocale::Turkey).toString(date, u"d MMMM yyyy - dddd"_s));
}

} // namespace belvira
