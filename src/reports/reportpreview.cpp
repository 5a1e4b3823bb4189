/*
 * A dialog previews a shared PagedDocument one page at a time through a ReportPageView inside a
 * scroll area, with a toolbar for paging, zoom, fitting, page setup, printing and PDF export. The
 * current page, zoom and fit mode are kept here. Page and zoom changes reach the view through
 * showPage, setZoom or setUpPage, and updateControls keeps the spin box, count label and paging
 * actions in step. The fit mode is applied again whenever the scroll area's viewport is resized,
 * and zooming by hand turns fitting off. Printing and PDF go through reportoutput.
 */
#include "reportpreview.h"

#include "dialogs.h"
#include "reportdocument.h"
#include "reportoutput.h"
#include "reportpageview.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace belvira {

using namespace Qt::StringLiterals;

namespace {
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4.0;
// Each step multiplies or divides the zoom by 1.25; from 1.0, two steps in give 1.5625, and
// setZoom keeps the zoom between 0.25 and 4.
constexpr double ZoomStep = 1.25;
// Given as the icon argument of addAction for buttons that show text only.
constexpr int NoIcon = -1;
} // namespace

ReportPreview::ReportPreview(
    std::shared_ptr<PagedDocument> document, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_title(title)
{
    setObjectName(u"ReportPreview"_s);
    setWindowTitle(title.isEmpty() ? u"Baskı Önizleme"_s : u"Baskı Önizleme - "_s + title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto *bar = new QToolBar(this);
    bar->setObjectName(u"PreviewToolBar"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_first = addAction(bar, u"PreviewFirst"_s, u"İlk Sayfa"_s, QStyle::SP_MediaSkipBackward);
    m_prior = addAction(bar, u"PreviewPrior"_s, u"Önceki Sayfa"_s, QStyle::SP_ArrowLeft);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(u"PreviewPageNumber"_s);
    m_pageBox->setToolTip(u"Gösterilen sayfa"_s);
    // Without keyboard tracking, valueChanged fires when editing ends, not for every digit typed.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(bar);
    m_pageCount->setObjectName(u"PreviewPageCount"_s);
    bar->addWidget(m_pageCount);
    m_next = addAction(bar, u"PreviewNext"_s, u"Sonraki Sayfa"_s, QStyle::SP_ArrowRight);
    m_last = addAction(bar, u"PreviewLast"_s, u"Son Sayfa"_s, QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    QAction *zoomInAction = addAction(bar, u"PreviewZoomIn"_s, u"Yakınlaştır (+)"_s, NoIcon);
    QAction *zoomOutAction = addAction(bar, u"PreviewZoomOut"_s, u"Uzaklaştır (-)"_s, NoIcon);
    zoomInAction->setIconText(u"+"_s);
    zoomOutAction->setIconText(u"−"_s);
    QAction *widthAction = addAction(bar, u"PreviewFitWidth"_s, u"Sayfa Genişliği"_s, NoIcon);
    QAction *pageAction = addAction(bar, u"PreviewFitPage"_s, u"Tüm Sayfa"_s, NoIcon);
    bar->addSeparator();
    QAction *setupAction = addAction(bar, u"PreviewPageSetup"_s, u"Sayfa Yapısı"_s, NoIcon);
    QAction *printAction = addAction(bar, u"PreviewPrint"_s, u"Yazdır"_s, NoIcon);
    QAction *pdfAction = addAction(bar, u"PreviewPdf"_s, u"PDF Kaydet"_s, NoIcon);
    QAction *closeAction = addAction(bar, u"PreviewClose"_s, u"Kapat"_s, NoIcon);
    printAction->setShortcut(QKeySequence::Print);
    closeAction->setShortcut(Qt::Key_Escape);
    zoomInAction->setShortcut(QKeySequence::ZoomIn);
    zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    m_next->setShortcut(Qt::CTRL | Qt::Key_PageDown);
    m_prior->setShortcut(Qt::CTRL | Qt::Key_PageUp);
    m_first->setShortcut(Qt::CTRL | Qt::Key_Home);
    m_last->setShortcut(Qt::CTRL | Qt::Key_End);

    // The view gets no parent here; setWidget gives it to the scroll area. It keeps a reference to
    // the document, which m_document keeps alive.
    m_view = new ReportPageView(*m_document);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"PreviewScroll"_s);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);
    // The filter lets applyFit run again when the viewport's size changes.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QAction::triggered, this, &ReportPreview::firstPage);
    connect(m_prior, &QAction::triggered, this, &ReportPreview::priorPage);
    connect(m_next, &QAction::triggered, this, &ReportPreview::nextPage);
    connect(m_last, &QAction::triggered, this, &ReportPreview::lastPage);
    // The spin box counts pages from 1, while showPage counts from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    connect(zoomInAction, &QAction::triggered, this, &ReportPreview::zoomIn);
    connect(zoomOutAction, &QAction::triggered, this, &ReportPreview::zoomOut);
    connect(widthAction, &QAction::triggered, this, &ReportPreview::fitWidth);
    connect(pageAction, &QAction::triggered, this, &ReportPreview::fitPage);
    connect(setupAction, &QAction::triggered, this, &ReportPreview::setUpPage);
    connect(printAction, &QAction::triggered, this, &ReportPreview::print);
    connect(pdfAction, &QAction::triggered, this, &ReportPreview::savePdf);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    // Fits a 1024 x 768 screen with the taskbar.
    resize(980, 700);
    updateControls();
    // The starting fit mode is Width; the resize filter fits again once the layout has sized the
    // viewport.
    applyFit();
}

ReportPreview::~ReportPreview() = default;

QAction *ReportPreview::addAction(QToolBar *bar, const QString &name, const QString &text, int icon)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(text);
    if (icon != NoIcon) {
        // The int carries a QStyle::StandardPixmap. Buttons with an icon are set to icon-only,
        // while the bar shows text beside the icon for the others.
        action->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
        bar->addAction(action);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        bar->addAction(action);
    }
    return action;
}

int ReportPreview::paintedPages() const
{
    return m_view->paintedPages();
}

void ReportPreview::showPage(int page)
{
    const int bounded = std::clamp(page, 0, m_document->pageCount() - 1);
    // Nothing is done when the page is already shown and the spin box already shows it.
    if (bounded == m_page && m_pageBox->value() == bounded + 1)
        return;
    m_page = bounded;
    m_view->setPage(m_page, m_zoom);
    // A newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportPreview::lastPage()
{
    showPage(m_document->pageCount() - 1);
}

void ReportPreview::zoomIn()
{
    setZoom(m_zoom * ZoomStep, Fit::None);
}

void ReportPreview::zoomOut()
{
    setZoom(m_zoom / ZoomStep, Fit::None);
}

void ReportPreview::fitWidth()
{
    m_fit = Fit::Width;
    applyFit();
}

void ReportPreview::fitPage()
{
    m_fit = Fit::Page;
    applyFit();
}

void ReportPreview::setZoom(double zoom, Fit fit)
{
    m_fit = fit;
    // Fitted zooms pass through this clamp too, so a very small window never goes below 0.25.
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    m_view->setPage(m_page, m_zoom);
}

void ReportPreview::applyFit()
{
    if (m_fit == Fit::None)
        return;
    const QSize paper = m_view->paperSize(1.0);
    // 32 pixels per axis are left free around the paper. Example: a viewport 900 wide and A4 at
    // 794 pixels give byWidth = 868 / 794 ≈ 1.09.
    const QSize room = m_scroll->viewport()->size() - QSize(32, 32);
    const double byWidth = double(room.width()) / paper.width();
    const double byHeight = double(room.height()) / paper.height();
    const double zoom = m_fit == Fit::Width ? byWidth : std::min(byWidth, byHeight);
    // setZoom sets m_fit from its argument, so passing the current mode keeps fitting on.
    const Fit fit = m_fit;
    setZoom(zoom, fit);
}

void ReportPreview::updateControls()
{
    const int pages = m_document->pageCount();
    // Blocking signals keeps setValue from calling showPage back.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(1, pages);
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(u" / %1 "_s.arg(pages));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pages - 1);
    m_last->setEnabled(m_page < pages - 1);
}

void ReportPreview::setUpPage()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_document->pageLayout());
    if (!dialogs().pageSetup(this, &printer))
        return;
    m_document->setPageLayout(printer.pageLayout());
    // The new layout may have fewer pages, so the current page is pulled back to the last one.
    m_page = std::min(m_page, m_document->pageCount() - 1);
    // invalidate drops the cached image and resizes the view to the new paper.
    m_view->invalidate();
    updateControls();
    applyFit();
}

void ReportPreview::print()
{
    reportoutput::printWithDialog(this, *m_document);
}

void ReportPreview::savePdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when the documents location is unknown or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = (m_title.isEmpty() ? m_document->fileName() : m_title) + u".pdf"_s;
    QString path = dialogs().saveFileName(
        this, u"PDF Olarak Kaydet"_s, QDir(folder).filePath(name), u"PDF dosyaları (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // The extension is added when the chosen name lacks it, compared without regard to case.
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    QString error;
    // A false result with an empty error means the user stopped the progress bar, so no message is
    // shown.
    if (!reportoutput::writePdf(*m_document, path, &error, this) && !error.isEmpty())
        dialogs().error(this, error);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The room for the page is known only once the layout has sized the scroll area.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyFit();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Enter must not close the window the way a dialog's default button would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace belvira
