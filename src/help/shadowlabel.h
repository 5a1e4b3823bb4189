#pragma once

#include <QWidget>

namespace belvira {

/**
 * One line of bold text with a drop shadow: drawn first in grey, then in the normal text
 * colour two pixels up and to the left of it.
 */
class ShadowLabel : public QWidget
{
    Q_OBJECT

public:
    /** pixelHeight: the height of the letters in pixels. */
    ShadowLabel(const QString &text, int pixelHeight, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    /** How far the shadow lies below and to the right of the text. */
    static constexpr int ShadowOffset = 2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace belvira
