#pragma once

#include "pageddocument.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace belvira {

class ReportDocument;
class ReportPageView;

/**
 * The preview window "ReportPreview" of a printed list (or any paged document): one page at a time,
 * painted when it is shown (a list of thousands of pages opens at once), with paging, zoom, fit to
 * width or to the whole page, page setup, printing and saving as PDF ("PreviewPdf").
 */
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(
        std::shared_ptr<PagedDocument> document, const QString &title, QWidget *parent = nullptr);
    ~ReportPreview() override;

    /** The document shown, as the kind of document it is (a printed list unless told). */
    template<class Document = ReportDocument>
    const Document &document() const
    {
        return dynamic_cast<const Document &>(*m_document);
    }
    /** The page shown, from 0. */
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    /** How many page images were painted since the window opened. */
    int paintedPages() const;

public Q_SLOTS:
    void showPage(int page);
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    /** Page setup: a new paper, orientation or margins lays the pages out again. */
    void setUpPage();
    /** The print dialog, then the chosen pages to the printer. */
    void print();
    /** Asks for a file name with the save dialog and writes the whole list as PDF. */
    void savePdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Fit { None, Width, Page };

    QAction *addAction(QToolBar *bar, const QString &name, const QString &text, int icon);
    void setZoom(double zoom, Fit fit);
    void applyFit();
    void updateControls();

    std::shared_ptr<PagedDocument> m_document;
    QString m_title;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QAction *m_first = nullptr;
    QAction *m_prior = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};

} // namespace belvira
