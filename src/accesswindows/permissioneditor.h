#pragma once

#include "userstore.h"

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace belvira {

class UserControl;

/**
 * The permission editor "TPermisForm": for one user or profile, a tree of the main menu
 * and a tree of the commands by category, each node ticked when granted. A right the user
 * has through the profile shows greyed and cannot be changed here (nor is it saved for the
 * user). Saving replaces all the subject's rights.
 */
class PermissionEditor : public QDialog
{
    Q_OBJECT

public:
    /** Node states, which are also the pictures' numbers. */
    enum State { Denied = 0, Allowed = 1, ByProfile = 2 };
    /** Item data roles of a node. */
    enum Role { NameRole = Qt::UserRole, StateRole, GroupRole };

    /** menu: the main menu the rights are about (may be null); commands: the command list. */
    PermissionEditor(UserControl &control, const QMenuBar *menu, const QList<QAction *> &commands,
        QWidget *parent = nullptr);

    /** Edits the rights of subject (a user or a profile) and marks the trees from the store. */
    void openFor(const UserRow &subject);

    QTreeWidget *menuTree() const { return m_menuTree; }
    QTreeWidget *actionTree() const { return m_actionTree; }

    void BtLiberaClick();
    void BtBloqueiaClick();
    void BtGravaClick();

private:
    void buildMenuTree(const QMenuBar *menu);
    void addMenuChildren(QTreeWidgetItem *parent, const QList<QAction *> &actions);
    void buildActionTree(const QList<QAction *> &commands);
    void mark(const QStringList &own, const QStringList &profile);
    /** Every node of tree, depth first. */
    static QList<QTreeWidgetItem *> nodes(const QTreeWidget *tree);
    static void setState(QTreeWidgetItem *node, int state);
    void toggle(QTreeWidgetItem *node);
    /** Allow or deny every changeable node of the page shown. */
    void setAllShown(int state);

    UserControl &m_control;
    int m_subjectId = 0;

    QLabel *m_heading = nullptr; ///< LbDescricao
    QLabel *m_subject = nullptr; ///< lbUser
    QTabWidget *m_pages = nullptr; ///< PC
    QWidget *m_menuPage = nullptr; ///< PageMenu
    QWidget *m_actionPage = nullptr; ///< PageAction
    QTreeWidget *m_menuTree = nullptr; ///< TreeMenu
    QTreeWidget *m_actionTree = nullptr; ///< TreeAction
    QPushButton *m_allow = nullptr; ///< BtLibera
    QPushButton *m_deny = nullptr; ///< BtBloqueia
    QPushButton *m_save = nullptr; ///< BtGrava
    QPushButton *m_cancel = nullptr; ///< BtCancel
};

} // namespace belvira
