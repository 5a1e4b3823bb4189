#pragma once

#include <QHash>
#include <QStyle>
#include <QToolBar>

class QToolButton;

namespace belvira {

class CommandList;

/**
 * The tool bar "ToolBar2". Before the program is started it shows only "Başlat", "Çıkış"
 * and their separators; starting reveals the settings and
 * database buttons. A tool bar hides its widgets through their actions, so visibility is
 * set here and nowhere else.
 */
class MainToolBar : public QToolBar
{
    Q_OBJECT

public:
    MainToolBar(CommandList &commands, QWidget *parent = nullptr);

    QToolButton *startButton() const { return m_start; }
    QToolButton *exitButton() const { return m_exit; }

    /** Shows or hides "Sabit Bilgi", "Program Ayarları", "VT. İşlemleri" and TBAra1..3. */
    void setStartedItemsVisible(bool visible);
    /** Whether item (a button or a separator action) is shown on the bar. */
    bool isItemVisible(const QObject *item) const;

private:
    QToolButton *addButton(
        const QString &name, const QString &text, const QString &hint, QStyle::StandardPixmap icon);
    QAction *addNamedSeparator(const QString &name);
    QAction *actionFor(const QObject *item) const;

    QToolButton *m_start = nullptr;
    QToolButton *m_info = nullptr;
    QToolButton *m_settings = nullptr;
    QToolButton *m_database = nullptr;
    QToolButton *m_exit = nullptr;
    QList<QAction *> m_startedSeparators;
    QHash<const QObject *, QAction *> m_widgetActions;
};

} // namespace belvira
