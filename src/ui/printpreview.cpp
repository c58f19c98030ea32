/*
 * Draws the export preview: a caption line, then the layout's pages stacked at one zoom, each over
 * a soft shadow. showLayout copies the document and layout into a shared Source, bumps the
 * generation counter and picks the zoom. paintEvent finds the sheets in view and passes those
 * without a picture to requestPictures. One pooled worker paints them from the Source and queues
 * each picture back to the GUI thread, where it is kept only if the generation has not moved since
 * the request.
 */
#include "printpreview.h"

#include "document/vocabulary.h"
#include "print/pagepainter.h"
#include "style/styletokens.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int padding = 12;
constexpr int captionGap = 10;
constexpr double captionPx = 12;
constexpr double pageGapMm = 6;
constexpr int reserveWidth = 8; // room beside and below the stack for the shadows
constexpr int reserveHeight = 12;
constexpr int unlaidWidth = 640; // before the preview has a width of its own
constexpr int narrowestWidth = 280;
constexpr double smallestZoom = 0.12;

int captionHeight()
{
    // The caption is 12 px text at a line height of 1.35, so ceil(16.2) gives 17 px.
    return int(std::ceil(captionPx * 1.35));
}

// The soft shadow under a sheet (0 8 24, ink at 12 %): layered translucent outlines.
void paintShadow(QPainter &painter, const QRectF &sheet)
{
    constexpr int blur = 12;
    constexpr int offset = 8;
    constexpr int alpha = 0x1f;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Twelve outlines run from 12 px outset down to 1 px, all shifted 8 px down. The smaller
    // outlines overlap the larger ones, so the shade darkens toward the sheet. The alpha per step
    // is 31/255/12 times (1 − step/13): about 0.0008 at step 12 and 0.009 at step 1.
    for (int step = blur; step > 0; --step) {
        QColor colour = tokenColour(tokens::ink);
        colour.setAlphaF(alpha / 255.0 / blur * (1.0 - double(step) / (blur + 1)));
        painter.setBrush(colour);
        painter.drawRoundedRect(sheet.translated(0, offset).adjusted(-step, -step, step, step),
                                step, step);
    }
    painter.restore();
}

} // namespace

QString previewCaption(const PrintLayout &layout)
{
    static const QString dot = u" · "_s;
    return toText(layout.settings.paperSize) + dot + orientationLabel(layout.orientation) + dot +
           pageCountLabel(int(layout.pages.size())) + dot + msg(MessageKey::scale) +
           QLatin1Char(' ') + QString::number(layout.scalePercent) + QLatin1Char('%');
}

// The day is fixed when the layout is shown, so every picture of one layout is drawn with the same
// date.
struct PrintPreview::Source
{
    ProjectDocument document;
    PrintLayout layout;
    Day today;
};

PrintPreview::PrintPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    // One worker: a new layout makes the pictures still being drawn worthless anyway.
    m_workers.setMaxThreadCount(1);
    setObjectName(u"export-preview"_s);
    setAttribute(Qt::WA_StyledBackground);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
}

PrintPreview::~PrintPreview()
{
    // Bumping the generation stops a running task at its next check. clear drops the tasks not yet
    // started, and waitForDone blocks until the running one returns, so no task outlives the
    // preview.
    ++*m_generation;
    m_workers.clear();
    m_workers.waitForDone();
}

void PrintPreview::showLayout(const ProjectDocument &document, const PrintLayout &layout)
{
    // The old layout is invalidated before pending tasks are dropped. A task already running for
    // it then stops, and any late pictures are discarded when they arrive.
    ++*m_generation;
    m_workers.clear();
    m_source = std::make_shared<const Source>(Source{document, layout, Day::today()});
    m_layout = layout;
    m_pictures.clear();
    // Without clearing m_requested, pages already asked for would never be asked for again at the
    // new size.
    m_requested.clear();
    m_caption = previewCaption(layout);
    const bool laidOut = viewport()->width() > 0 && isVisible();
    // Before the preview is shown, its viewport width means nothing, so 640 px is assumed. Either
    // width is raised to at least 280 px.
    double available = std::max(narrowestWidth, laidOut ? viewport()->width() : unlaidWidth);
    // Fits the sheet into the width less 28 px, with the zoom kept between 0.12 and 1. Example:
    // 420 mm paper is about 1587 px at zoom 1, so 828 px available gives 800/1587 ≈ 0.50.
    const auto zoomFor = [&layout](double width) {
        return std::min(1.0,
                        std::max(smallestZoom, (width - 28) / (layout.paperWidth * pixelsPerMm)));
    };
    m_zoom = zoomFor(available);
    // A stack that will scroll loses the scroll bar's width.
    if (laidOut && !verticalScrollBar()->isVisible() &&
        contentSize().height() > viewport()->height()) {
        available = std::max<double>(
            narrowestWidth,
            available - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
        m_zoom = zoomFor(available);
    }
    updateScrollBars();
    viewport()->update();
}

QRectF PrintPreview::pageRect(int index) const
{
    const double scale = pixelsPerMm * m_zoom;
    const double top =
        padding + captionHeight() + captionGap + index * (m_layout.paperHeight + pageGapMm) * scale;
    return QRectF(padding, top, m_layout.paperWidth * scale, m_layout.paperHeight * scale);
}

QSize PrintPreview::contentSize() const
{
    const double scale = pixelsPerMm * m_zoom;
    const auto pages = double(m_layout.pages.size());
    const double stackHeight =
        (pages * m_layout.paperHeight + std::max(0.0, pages - 1) * pageGapMm) * scale;
    // The reserve beside the stack stands in for the right padding, so that a stack scaled to
    // the available width never needs a horizontal scroll bar.
    return QSize(int(std::ceil(padding + m_layout.paperWidth * scale + reserveWidth)),
                 int(std::ceil(padding + captionHeight() + captionGap + stackHeight +
                               reserveHeight + padding)));
}

void PrintPreview::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // Each range is how far the content reaches past the view, and is never negative, so content
    // smaller than the view does not scroll.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(40);
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PrintPreview::requestPictures(const QList<int> &indices)
{
    QList<std::pair<int, QSize>> wanted;
    const qreal ratio = devicePixelRatioF();
    for (const int index : indices) {
        if (m_requested.contains(index))
            continue;
        m_requested.insert(index);
        const QRectF rect = pageRect(index);
        // Sizes are in device pixels: the sheet's on-screen size times the pixel ratio, and at
        // least 1 in each direction.
        wanted.append({index, QSize(std::max(1, int(std::lround(rect.width() * ratio))),
                                    std::max(1, int(std::lround(rect.height() * ratio))))});
    }
    if (wanted.isEmpty())
        return;
    const std::shared_ptr<const Source> source = m_source;
    const std::shared_ptr<std::atomic<int>> current = m_generation;
    const int generation = *m_generation;
    m_workers.start([this, source, current, generation, wanted, ratio] {
        // The generation is checked before starting, before each page and again on delivery,
        // because a new layout can arrive at any of these moments.
        if (*current != generation)
            return;
        PagePainter painter(source->document, source->layout, source->today);
        for (const auto &[index, size] : wanted) {
            if (*current != generation)
                return;
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter onImage(&image);
                // Maps millimetres to image pixels. For example, an 800 px picture of a 210 mm
                // sheet gets about 3.81 px per mm.
                scaleToMillimetres(onImage, size.width() / source->layout.paperWidth);
                painter.paint(onImage, source->layout.pages.at(index));
            }
            image.setDevicePixelRatio(ratio);
            // The preview waits for its worker before it goes, so it is there to receive.
            QMetaObject::invokeMethod(
                this,
                [this, current, generation, index, image] {
                    if (*current != generation)
                        return;
                    m_pictures.insert(index, image);
                    viewport()->update();
                },
                Qt::QueuedConnection);
        }
    });
}

void PrintPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), tokenColour(tokens::previewBackground));
    if (!m_source)
        return;
    // Painting is done in content coordinates: the painter moves by the scroll offsets, and the
    // dirty rectangle moves the other way to match.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF visible =
        QRectF(event->rect())
            .translated(horizontalScrollBar()->value(), verticalScrollBar()->value());

    QFont font = uiFont(captionPx);
    painter.setFont(font);
    painter.setPen(tokenColour(tokens::strongText));
    painter.drawText(QRectF(padding, padding, contentSize().width(), captionHeight()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);

    // Only the sheets in view are painted (and kept for the next scroll).
    const double pitch = (m_layout.paperHeight + pageGapMm) * pixelsPerMm * m_zoom;
    const double stackTop = pageRect(0).top();
    const int count = int(m_layout.pages.size());
    // The first sheet is estimated from the view's top and the page pitch, less the reserve so the
    // estimate leans toward the sheet above, then clamped to a valid index. Example: pitch 150,
    // stack top 39 (12 + 17 + 10) and view top 500 give int(449/150) = 2.
    const int first = std::clamp(int((visible.top() - stackTop - reserveHeight) / pitch), 0,
                                 std::max(0, count - 1));
    int last = first;
    while (last + 1 < count && pageRect(last + 1).top() <= visible.bottom())
        ++last;
    // Shadows first, so that no shadow falls on the sheet above it.
    for (int index = first; index <= last; ++index)
        paintShadow(painter, pageRect(index));
    QList<int> missing;
    for (int index = first; index <= last; ++index) {
        const auto found = m_pictures.constFind(index);
        if (found != m_pictures.cend()) {
            painter.drawImage(pageRect(index), *found);
        } else {
            painter.fillRect(pageRect(index), Qt::white);
            missing.append(index);
        }
    }
    requestPictures(missing);
}

} // namespace wendra
