#pragma once

#include "document/project.h"
#include "print/engine/printlayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace wendra {

// The export dialog's preview: a caption, then the printed pages scaled down to the width
// available when it was last shown, stacked 6 mm apart with a shadow under each sheet. Pages
// are painted by the page painter into a picture per page on a worker thread, only when they
// come into view, and kept until the next layout; a sheet shows blank until its picture
// arrives. So a plan of thousands of pages stays quick to scroll and to change, and the
// window never waits for it.
class PrintPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr double pixelsPerMm = 3.7795275591; // 96 per inch

    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    // Shows `layout` of `document`, scaled to the width the preview has now.
    void showLayout(const ProjectDocument &document, const PrintLayout &layout);

    // "A3 · Liggend · 2 pagina's · Schaal 63%".
    QString caption() const { return m_caption; }
    double zoom() const { return m_zoom; }
    const PrintLayout &layout() const { return m_layout; }
    // The pages painted since the last layout; for checking that only pages in view are.
    int paintedPages() const { return int(m_pictures.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where page `index` lies in the scrolled content, in px.
    QRectF pageRect(int index) const;
    QSize contentSize() const;
    void updateScrollBars();
    // Asks the worker for the pictures of these pages at their present size.
    void requestPictures(const QList<int> &indices);

    struct Source; // what the worker draws from: copies, so that the window may go on editing
    std::shared_ptr<const Source> m_source;
    PrintLayout m_layout;
    // The layout the pictures belong to; a worker drawing for an older one stops.
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    QThreadPool m_workers;
    QHash<int, QImage> m_pictures;
    QSet<int> m_requested;
    QString m_caption;
    double m_zoom = 1;
};

// The preview's caption for a layout: paper, orientation, page count and scale.
QString previewCaption(const PrintLayout &layout);

} // namespace wendra
