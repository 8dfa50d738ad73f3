/*
 * Shows a modal preview of a document one page at a time, drawn by paintPage into an image sized
 * by the chosen zoom and shown in a scroll area. The navigation buttons, the page spin box and the
 * keys all go through showPage, which clamps the page and renders it; the zoom box and viewport
 * resizes go through render. The Print, Output and Close buttons end the dialog with their answer,
 * which run returns after saving the window position.
 */
#include "platform/report/print_preview.h"

#include "platform/report/page_painter.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/drop_list_box.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_position.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gig::platform {

namespace {

QPushButton *addButton(QHBoxLayout *bar, const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

// A button that shows only marks ("|<"): a screen reader hears it by `use`, and its tip gives
// the use and the key that does the same.
QPushButton *addMarkButton(QHBoxLayout *bar, const QString &marks, const char *name, const QString &use,
                           const QString &key, QWidget *parent)
{
    QPushButton *button = addButton(bar, marks, name, parent);
    button->setAccessibleName(use);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(use, key));
    return button;
}

} // namespace

PrintPreview::PrintPreview(const PageDocument &pages, const Options &options, QWidget *parent)
    : QDialog(parent)
    , m_pages(pages)
    , m_zoom(options.zoom)
{
    setWindowTitle(options.title);
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    m_first = addMarkButton(bar, QStringLiteral("|<"), "?FIRST", QStringLiteral("First page"), QStringLiteral("Home"), this);
    m_prior = addMarkButton(bar, QStringLiteral("<"), "?PRIOR", QStringLiteral("Previous page"), QStringLiteral("Page Up"), this);
    auto *pageLabel = new QLabel(QStringLiteral("&Page"), this);
    bar->addWidget(pageLabel);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("?PAGE"));
    // The range stays at least 1, so an empty document still gives a valid spin box.
    m_pageBox->setRange(1, qMax(1, int(pages.pages.size())));
    labelControl(pageLabel, m_pageBox);
    bar->addWidget(m_pageBox);
    bar->addWidget(new QLabel(QStringLiteral("of %1").arg(pages.pages.size()), this));
    m_next = addMarkButton(bar, QStringLiteral(">"), "?NEXT", QStringLiteral("Next page"), QStringLiteral("Page Down"), this);
    m_last = addMarkButton(bar, QStringLiteral(">|"), "?LAST", QStringLiteral("Last page"), QStringLiteral("End"), this);
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    bar->addWidget(zoomLabel);
    m_zoomBox = new DropListBox(this);
    m_zoomBox->setObjectName(QStringLiteral("?ZOOM"));
    m_zoomBox->addItem(QStringLiteral("Whole page"), FitPage);
    m_zoomBox->addItem(QStringLiteral("Page width"), FitWidth);
    for (int percent : {50, 75, 100, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    m_zoomBox->setEnabled(options.allowUserZoom);
    labelControl(zoomLabel, m_zoomBox);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    QPushButton *print = addButton(bar, QStringLiteral("P&rint"), "?PRINT", this);
    // The Output button exists only when a text is given for it.
    if (!options.outputText.isEmpty()) {
        QPushButton *output = addButton(bar, options.outputText, "?OUTPUT", this);
        connect(output, &QPushButton::clicked, this, [this] { done(OutputRequested); });
    }
    QPushButton *close = addButton(bar, QStringLiteral("&Close"), "?CLOSE", this);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("?CANVAS"));
    m_scroll->setWidget(m_canvas);
    // The filter sees the viewport's resizes, which eventFilter uses to refit the page.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(m_prior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(int(m_pages.pages.size())); });
    // showPage writes back to this box with its signals blocked, so this connection does not loop.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    connect(print, &QPushButton::clicked, this, [this] { done(PrintRequested); });
    connect(close, &QPushButton::clicked, this, [this] { done(Closed); });

    // A zoom in the options that is none of the entries leaves the box at its first entry, while
    // m_zoom keeps the given value.
    const int zoomIndex = m_zoomBox->findData(m_zoom);
    if (zoomIndex >= 0)
        m_zoomBox->setCurrentIndex(zoomIndex);
    resize(900, 700);
    if (options.maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    showPage(1);
}

PrintPreview::Answer PrintPreview::run(const PageDocument &pages, const Options &options)
{
    PrintPreview preview(pages, options);
    if (options.positionSettings)
        WindowPosition::restore(*options.positionSettings, options.positionSection, &preview);
    // The result code that done() set becomes the answer.
    const Answer answer = Answer(ThreadManager::instance().waitModal(&preview));
    // Saved after the dialog ends, so the size and place it was closed at are kept.
    if (options.positionSettings)
        WindowPosition::save(*options.positionSettings, options.positionSection, &preview);
    return answer;
}

void PrintPreview::showPage(int page)
{
    // Clamped to the pages: with 5 pages, 0 becomes 1 and 7 becomes 5; with none it stays 1.
    m_page = qBound(1, page, qMax(1, int(m_pages.pages.size())));
    // Blocked so that setting the box does not call showPage again through valueChanged.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setValue(m_page);
    m_first->setEnabled(m_page > 1);
    m_prior->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < int(m_pages.pages.size()));
    m_last->setEnabled(m_page < int(m_pages.pages.size()));
    render();
}

void PrintPreview::setZoom(int zoom)
{
    m_zoom = zoom;
    render();
}

void PrintPreview::render()
{
    // With no pages or no paper size nothing is drawn, and the canvas keeps what it showed.
    if (m_pages.pages.empty() || m_pages.pageSize.isEmpty())
        return;
    const QSizeF inches = QSizeF(m_pages.pageSize) / 1000.0;
    // 16 pixels are kept free around the page inside the viewport.
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    // A percentage zoom scales the screen's logical DPI: 96 dpi at 150 gives 144 pixels per inch.
    double pixelsPerInch = logicalDpiX() * m_zoom / 100.0;
    // Whole page takes the smaller fit: in 884 × 684 pixels an 8.5 × 11-inch page gives min(104,
    // 62.2) = 62.2.
    if (m_zoom == FitPage)
        pixelsPerInch = qMin(room.width() / inches.width(), room.height() / inches.height());
    else if (m_zoom == FitWidth)
        pixelsPerInch = room.width() / inches.width();
    // Held between 10 and 1200 pixels per inch, whatever the zoom or the room.
    pixelsPerInch = qBound(10.0, pixelsPerInch, 1200.0);
    const qreal ratio = devicePixelRatioF();
    const QSize size = (inches * pixelsPerInch).toSize();
    // The image holds device pixels, the ratio times the logical size, while painting and the
    // canvas use logical pixels, so the page stays sharp on high-density screens.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, m_pages, m_pages.page(std::size_t(m_page - 1)), QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    m_canvas->setPixmap(QPixmap::fromImage(image));
    // The canvas takes the page's logical size so the scroll area can scroll over it.
    m_canvas->resize(size);
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(1); return;
    case Qt::Key_End: showPage(int(m_pages.pages.size())); return;
    // Other keys, Escape among them, go to the dialog.
    default: QDialog::keyPressEvent(event);
    }
}

// Only zoom values at or below zero are taken as fitted here; fixed percentages keep their size as
// the window changes.
bool PrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A fitted page follows the room it is shown in.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= 0)
        render();
    return QDialog::eventFilter(watched, event);
}

} // namespace gig::platform
