/*
 * Edits the granted names of one user or profile in a dialog with two trees: one mirrors the main
 * menu and one groups the commands by category. Each node carries its stored name, a group flag
 * and a state in item data roles, and the state number doubles as the checkBoxPicture number. The
 * constructor builds the trees once. openFor loads the subject's own and profile rights and marks
 * every node, clicks and the two bulk buttons change the marks, and save gathers the Allowed names
 * from both trees and replaces the subject's stored list. openFor has to run before save, since it
 * sets m_subjectId.
 */
#include "permissioneditor.h"

#include "accesswidgets.h"
#include "dialogs.h"
#include "error.h"
#include "errorguard.h"
#include "turkishorder.h"
#include "usercontrol.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
const QString kGroupName = u"Grupo"_s;

QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}

/** The stored name of a menu entry: a sub-menu is named by its menu. */
QString entryName(const QAction *action)
{
    return action->menu() ? action->menu()->objectName() : action->objectName();
}

QString entryCaption(const QAction *action)
{
    // Separators show as "-", and ampersands, which mark keyboard mnemonics in captions, are
    // removed.
    return action->isSeparator() ? u"-"_s : withoutAmpersands(action->text());
}

QTreeWidget *makeTree(const QString &name, QWidget *parent)
{
    auto tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setIndentation(19);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(16, 16));
    return tree;
}

QTreeWidgetItem *makeNode(const QString &text, const QString &name, bool group = false)
{
    // Every node starts Denied, and a group node shows the greyed box from the start.
    auto node = new QTreeWidgetItem(QStringList { text });
    node->setData(0, PermissionEditor::NameRole, name);
    node->setData(0, PermissionEditor::GroupRole, group);
    node->setData(0, PermissionEditor::StateRole, int(PermissionEditor::Denied));
    node->setIcon(
        0, checkBoxPicture(group ? PermissionEditor::ByProfile : PermissionEditor::Denied));
    return node;
}

bool isGroup(const QTreeWidgetItem *node)
{
    return node->data(0, PermissionEditor::GroupRole).toBool();
}

int stateOf(const QTreeWidgetItem *node)
{
    return node->data(0, PermissionEditor::StateRole).toInt();
}
} // namespace

PermissionEditor::PermissionEditor(
    UserControl &control, const QMenuBar *menu, const QList<QAction *> &commands, QWidget *parent)
    : QDialog(parent)
    , m_control(control)
{
    setObjectName(u"TPermisForm"_s);
    setWindowTitle(u"Segurança"_s);
    setModal(true);

    auto band = makeHeadingBand(this, &m_heading, u"LbDescricao"_s);
    m_subject = new QLabel(band);
    m_subject->setObjectName(u"lbUser"_s);
    // The subject label copies the heading's enlarged bold font and is painted blue.
    QFont font = m_heading->font();
    m_subject->setFont(font);
    QPalette blue = m_subject->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_subject->setPalette(blue);
    // The subject label goes in at index 2, right after the heading, with stretch 1. The heading
    // at index 1 is then held to its own width, so the subject label takes the spare room.
    static_cast<QHBoxLayout *>(band->layout())->insertWidget(2, m_subject, 1);
    band->layout()->itemAt(1)->widget()->setSizePolicy(
        QSizePolicy::Maximum, QSizePolicy::Preferred);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PC"_s);
    m_pages->setDocumentMode(true);
    m_menuPage = new QWidget;
    m_menuPage->setObjectName(u"PageMenu"_s);
    m_actionPage = new QWidget;
    m_actionPage->setObjectName(u"PageAction"_s);
    m_menuTree = makeTree(u"TreeMenu"_s, m_menuPage);
    m_actionTree = makeTree(u"TreeAction"_s, m_actionPage);
    for (auto [page, tree] :
        { std::pair { m_menuPage, m_menuTree }, { m_actionPage, m_actionTree } }) {
        auto l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(tree);
    }
    m_pages->addTab(m_menuPage, u"Itens do Menu"_s);
    m_pages->addTab(m_actionPage, u"Ações"_s);

    m_allow = makeButton(u"BtLibera"_s, u"&Liberar"_s, this);
    m_deny = makeButton(u"BtBloqueia"_s, u"&Bloquear"_s, this);
    m_save = makeButton(u"BtGrava"_s, u"&Gravar"_s, this);
    m_cancel = makeButton(u"BtCancel"_s, u"&Cancelar"_s, this);
    auto buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addWidget(m_allow);
    buttons->addWidget(m_deny);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto body = new QVBoxLayout;
    body->addWidget(m_pages, 1);
    // layOutUnderBand returns the window layout, so the button row, with its own 8-pixel side
    // margins, lands below the tabbed body.
    layOutUnderBand(this, band, body, QMargins(8, 8, 8, 0))->addLayout(buttons);
    resize(481, 420);

    const AccessTexts::Permissions &t = control.texts().permissions;
    setWindowTitle(t.windowCaption);
    m_allow->setText(t.grantAllButton);
    m_deny->setText(t.denyAllButton);
    m_save->setText(t.saveButton);
    m_cancel->setText(t.cancelButton);
    m_pages->setTabText(0, t.pageMenu);
    m_pages->setTabText(1, t.pageCommands);

    connect(m_menuTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { toggle(n); });
    connect(
        m_actionTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { toggle(n); });
    connect(m_allow, &QPushButton::clicked, this, [this] { BtLiberaClick(); });
    connect(m_deny, &QPushButton::clicked, this, [this] { BtBloqueiaClick(); });
    connect(m_save, &QPushButton::clicked, this, guarded([this] { BtGravaClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The trees are filled after the pages exist, because buildActionTree may hide the commands
    // tab.
    buildMenuTree(menu);
    buildActionTree(commands);
}

void PermissionEditor::buildMenuTree(const QMenuBar *menu)
{
    m_menuTree->clear();
    if (!menu) {
        // Without a menu bar the error is shown and the menu tree stays empty.
        dialogs().error(this, u"Aplicação não possui menu no Form principal!"_s);
        return;
    }
    const QList<QAction *> top = menu->actions();
    for (const QAction *action : top) {
        // Top-level entries are taken as they are, separators included.
        auto node = makeNode(entryCaption(action), entryName(action));
        m_menuTree->addTopLevelItem(node);
        if (action->menu())
            addMenuChildren(node, action->menu()->actions());
    }
    m_menuTree->expandAll();
    m_menuTree->scrollToTop();
}

void PermissionEditor::addMenuChildren(QTreeWidgetItem *parent, const QList<QAction *> &actions)
{
    for (const QAction *action : actions) {
        // Separators below the top level are left out.
        if (action->isSeparator())
            continue;
        auto node = makeNode(entryCaption(action), entryName(action));
        parent->addChild(node);
        if (action->menu())
            addMenuChildren(node, action->menu()->actions());
    }
}

void PermissionEditor::buildActionTree(const QList<QAction *> &commands)
{
    m_actionTree->clear();
    // With no commands the commands tab is hidden, leaving only the menu page.
    if (commands.isEmpty()) {
        m_pages->setTabVisible(m_pages->indexOf(m_actionPage), false);
        return;
    }
    struct Entry
    {
        QString category, name, caption;
    };
    QVector<Entry> entries;
    for (const QAction *a : commands)
        entries.append({ a->property("category").toString(), a->objectName(), a->text() });
    // By category, then name, then caption, without regard to letter case.
    const TurkishOrder order;
    // stable_sort keeps actions that are equal on all three keys in their given order, and the
    // comparator decides on the first key that differs.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        for (auto [x, y] : { std::pair { &a.category, &b.category }, { &a.name, &b.name },
                 { &a.caption, &b.caption } }) {
            if (const int c = order.compare(*x, *y))
                return c < 0;
        }
        return false;
    });
    QTreeWidgetItem *group = nullptr;
    for (const Entry &e : entries) {
        // Because the list is sorted, one category's entries are adjacent, and a new group node
        // opens whenever the exact category text differs from the previous group's. The raw
        // category is kept under UserRole + 10 for this comparison.
        if (!group || group->data(0, Qt::UserRole + 10).toString() != e.category) {
            // Every group node has the same stored name, kGroupName.
            group = makeNode(withoutAmpersands(e.category), kGroupName, true);
            group->setData(0, Qt::UserRole + 10, e.category);
            m_actionTree->addTopLevelItem(group);
        }
        group->addChild(makeNode(withoutAmpersands(e.caption), e.name));
    }
    m_actionTree->expandAll();
    m_actionTree->scrollToTop();
}

void PermissionEditor::openFor(const UserRow &subject)
{
    const AccessTexts::Permissions &t = m_control.texts().permissions;
    m_heading->setText(subject.isProfile() ? t.headingProfile : t.headingUser);
    m_subject->setText(subject.isProfile() ? subject.name : subject.login);
    m_subjectId = subject.id;
    UserStore &store = *m_control.store();
    const QStringList own = store.rights(subject.id);
    // Profile rights are read only for a user whose profile is above 0, so a profile subject gets
    // only its own list.
    const QStringList profile = !subject.isProfile() && subject.profile > 0
        ? store.rights(subject.profile)
        : QStringList();
    mark(own, profile);
}

void PermissionEditor::mark(const QStringList &own, const QStringList &profile)
{
    for (const QTreeWidget *tree : { m_actionTree, m_menuTree }) {
        for (QTreeWidgetItem *node : nodes(tree)) {
            const QString name = node->data(0, NameRole).toString();
            // A name in the profile's list becomes ByProfile even if the subject's own list also
            // has it. A name only in the own list becomes Allowed, and one in neither list becomes
            // Denied.
            int state = own.contains(name) ? Allowed : Denied;
            if (profile.contains(name))
                state = ByProfile;
            setState(node, state);
        }
    }
}

QList<QTreeWidgetItem *> PermissionEditor::nodes(const QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> result;
    // The walk is depth first with each node before its children, so the list runs in the order
    // the tree shows.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        result.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return result;
}

void PermissionEditor::setState(QTreeWidgetItem *node, int state)
{
    node->setData(0, StateRole, state);
    // A category always shows the greyed box.
    if (!isGroup(node))
        node->setIcon(0, checkBoxPicture(state));
}

void PermissionEditor::toggle(QTreeWidgetItem *node)
{
    // Null clicks, group nodes and nodes at ByProfile or above are ignored, so only the subject's
    // own rights flip between Allowed and Denied.
    if (!node || isGroup(node) || stateOf(node) >= ByProfile)
        return;
    setState(node, stateOf(node) == Allowed ? Denied : Allowed);
}

void PermissionEditor::setAllShown(int state)
{
    // Only the tree on the tab in view is changed, and groups and profile-given nodes keep their
    // marks.
    const QTreeWidget *tree = m_pages->currentWidget() == m_actionPage ? m_actionTree : m_menuTree;
    for (QTreeWidgetItem *node : nodes(tree)) {
        if (!isGroup(node) && stateOf(node) < ByProfile)
            setState(node, state);
    }
}

void PermissionEditor::BtLiberaClick()
{
    setAllShown(Allowed);
}

void PermissionEditor::BtBloqueiaClick()
{
    setAllShown(Denied);
}

void PermissionEditor::BtGravaClick()
{
    // Only Allowed names are saved. ByProfile names come from the profile and Denied names are
    // dropped, so the stored list holds just the subject's own grants.
    QStringList granted;
    for (const QTreeWidget *tree : { m_menuTree, m_actionTree }) {
        for (const QTreeWidgetItem *node : nodes(tree)) {
            if (stateOf(node) == Allowed)
                granted.append(node->data(0, NameRole).toString());
        }
    }
    try {
        // On a database error a warning is shown and the dialog stays open with its marks
        // unchanged.
        m_control.store()->replaceRights(m_subjectId, granted);
    } catch (const DbError &e) {
        dialogs().warning(this, u"Yetkiler kaydedilemedi.\n"_s + e.message());
        return;
    }
    accept();
}

} // namespace belvira
