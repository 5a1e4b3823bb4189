#pragma once

#include <QStatusBar>

class QLabel;

namespace belvira {

/**
 * The status bar "StatusBar1": panel 0 (200 pixels) belongs to the book list and shows its
 * position; panel 1 shows the long part of the current hint.
 */
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    QString positionText() const;
    void setPositionText(const QString &text);
    QString hintText() const;
    /** Shows one blank followed by longPart, as every hint is shown. */
    void showLongHint(const QString &longPart);

private:
    QLabel *m_position = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace belvira
