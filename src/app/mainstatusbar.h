#pragma once

#include <QStatusBar>

class QLabel;

namespace belvira {

/**
 * The status bar "StatusBar1": panel 0 (200 pixels) belongs to the book list and shows its
 * position; panel 1 shows the long part of the current hint. A library opened read-only adds
 * a mark at the right for the whole run.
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
    /** A lasting mark at the right: the library is open read-only, nothing is saved. */
    void showReadOnlyMark();

private:
    QLabel *m_position = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace belvira
