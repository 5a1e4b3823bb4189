#pragma once

#include "eventlogqueries.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace belvira {

class UserControl;

/**
 * The log viewer "TLogForm": the event log with its users' names, newest first, filtered
 * by user, whole days and a minimum level; it also deletes the lines of a user and span up
 * to a level, and logs that it did. "Filtrele" lights up at every change of the filter.
 */
class LogViewer : public QDialog
{
    Q_OBJECT

public:
    explicit LogViewer(UserControl &control, QWidget *parent = nullptr);

    /** The filter the boxes stand for now. */
    LogFilter filter() const;

    void btfiltroClick();
    void btexcluiClick();

private:
    void buildFilterPanel(QWidget *panel);
    void FormShow();
    /** Shows the lines of filter in the grid. */
    void load(const LogFilter &filter);
    void enableFilter();

    UserControl &m_control;
    EventLogQueries m_queries;
    LogFilter m_shown; ///< what the grid lists

    QLabel *m_heading = nullptr; ///< lbDescricao
    QLabel *m_userLabel = nullptr; ///< lbUsuario
    QLabel *m_dateLabel = nullptr; ///< lbData
    QLabel *m_levelLabel = nullptr; ///< lbNivel
    QComboBox *m_user = nullptr; ///< ComboUsuario
    QDateEdit *m_from = nullptr; ///< data1
    QDateEdit *m_to = nullptr; ///< data2
    QComboBox *m_level = nullptr; ///< ComboNivel
    QPushButton *m_filter = nullptr; ///< btfiltro
    QPushButton *m_delete = nullptr; ///< btexclui
    QPushButton *m_close = nullptr; ///< btfecha
    QTableWidget *m_grid = nullptr; ///< DBGrid1
};

} // namespace belvira
