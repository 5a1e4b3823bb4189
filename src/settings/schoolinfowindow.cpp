/*
 * Builds a dialog with one tab page of four single-line fields for the school, the class, the head
 * teacher and the librarian. Each field comes from addField with a capitalizing filter and a
 * code-page validator attached. The getters and setters read and write those edits directly, so
 * the edits themselves hold the values, and loadFrom and storeTo copy the four texts from and into
 * LocalSettings. Kapat only accepts the dialog; nothing is saved here.
 */
#include "schoolinfowindow.h"

#include "capitalizefilter.h"
#include "cp1254validator.h"
#include "localsettings.h"
#include "toolwindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace belvira {

SchoolInfoWindow::SchoolInfoWindow(QWidget *parent)
    : QDialog(parent)
{
    setUpToolWindow(this, QStringLiteral("TForm3"), QStringLiteral("Okul / Sınıf Bilgileri"));

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("schoolPage"));
    auto *form = new QFormLayout(page);
    // These texts are only starting values; loadFrom overwrites all four, empty texts included.
    m_school = addField(QStringLiteral("Edit2"), QStringLiteral("Yeşilvadi İlköğretim Okulu"));
    m_class = addField(QStringLiteral("Edit1"), QStringLiteral("8 / B"));
    m_principal = addField(QStringLiteral("Edit3"), QStringLiteral("Selin ORMANCI"));
    m_librarian = addField(QStringLiteral("Edit4"), QString());
    form->addRow(QStringLiteral("Okulu :"), m_school);
    form->addRow(QStringLiteral("Sınıfı :"), m_class);
    form->addRow(QStringLiteral("Okul Müdürü :"), m_principal);
    form->addRow(QStringLiteral("Belvira Sorumlusu :"), m_librarian);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("schoolTabs"));
    tabs->addTab(page, QStringLiteral("  Okul Bilgileri  "));

    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    // There is no cancel button to undo typing: Kapat accepts, and the edits keep whatever they
    // hold.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

QLineEdit *SchoolInfoWindow::addField(const QString &objectName, const QString &initialText)
{
    // The edit is made without a parent; QFormLayout::addRow later reparents it to page.
    auto *edit = new QLineEdit(initialText);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(240);
    // The filter and the validator are parented to the edit, so they are deleted together with it.
    edit->installEventFilter(new CapitalizeFilter(edit));
    edit->setValidator(new Cp1254Validator(edit));
    return edit;
}

QString SchoolInfoWindow::schoolName() const
{
    return m_school->text();
}

QString SchoolInfoWindow::className() const
{
    return m_class->text();
}

QString SchoolInfoWindow::principal() const
{
    return m_principal->text();
}

QString SchoolInfoWindow::librarian() const
{
    return m_librarian->text();
}

void SchoolInfoWindow::setSchoolName(const QString &text)
{
    m_school->setText(text);
}

void SchoolInfoWindow::setClassName(const QString &text)
{
    m_class->setText(text);
}

void SchoolInfoWindow::setPrincipal(const QString &text)
{
    m_principal->setText(text);
}

void SchoolInfoWindow::setLibrarian(const QString &text)
{
    m_librarian->setText(text);
}

void SchoolInfoWindow::loadFrom(const LocalSettings &settings)
{
    setClassName(settings.className);
    setSchoolName(settings.schoolName);
    setPrincipal(settings.principal);
    setLibrarian(settings.librarian);
}

void SchoolInfoWindow::storeTo(LocalSettings &settings) const
{
    settings.className = className();
    settings.schoolName = schoolName();
    settings.principal = principal();
    settings.librarian = librarian();
}

} // namespace belvira
