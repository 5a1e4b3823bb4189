#pragma once

#include "autobackup.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace belvira {

/**
 * The automatic backup's settings on the settings window's first tab " Otomatik Yedekleme ":
 * on or off, the folder (empty: "Yedekler" in the data folder), how many to keep and after
 * how many days the start page warns.
 */
class AutoBackupGroup : public QGroupBox
{
    Q_OBJECT

public:
    AutoBackupGroup(const QString &dataFolder, QWidget *parent = nullptr);

    /** The settings as the group shows them. */
    AutoBackupSettings settings() const;
    void setSettings(const AutoBackupSettings &settings);

private:
    void chooseFolder();

    QString m_dataFolder;
    QCheckBox *m_enabled = nullptr;
    QLineEdit *m_folder = nullptr;
    QSpinBox *m_keep = nullptr;
    QSpinBox *m_warningDays = nullptr;
};

} // namespace belvira
