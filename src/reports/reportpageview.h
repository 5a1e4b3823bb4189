#pragma once

#include <QImage>
#include <QWidget>

namespace belvira {

class PagedDocument;

/** One page of a prepared document as paper on the screen, painted only when it is shown. */
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageView(const PagedDocument &document, QWidget *parent = nullptr);

    /** Shows page (from 0) at zoom (1 = the paper's real size on this screen). */
    void setPage(int page, double zoom);
    /** The paper's size in pixels at zoom. */
    QSize paperSize(double zoom) const;
    /** The layout changed (page setup): the next paint starts afresh. */
    void invalidate();
    int paintedPages() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int Gap = 12; ///< grey border around the paper

    const QImage &pageImage();
    int resolution(double zoom) const;

    const PagedDocument &m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    QImage m_image;
    int m_imagePage = -1;
    double m_imageZoom = 0;
    int m_painted = 0;
};

} // namespace belvira
