#pragma once

#include "document/project.h"
#include "print/engine/printlayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <memory>

namespace wendra {

class PagePainter;

// The export dialog's preview: a caption, then the printed pages scaled down to the width
// available when it was last shown, stacked 6 mm apart with a shadow under each sheet. Pages
// are painted by the page painter into a picture per page, only when they come into view, and
// kept until the next layout; so a plan of dozens of pages stays quick to scroll and to change.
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
    const QImage &picture(int index);

    ProjectDocument m_document;
    PrintLayout m_layout;
    std::unique_ptr<PagePainter> m_painter;
    QHash<int, QImage> m_pictures;
    QString m_caption;
    double m_zoom = 1;
};

// The preview's caption for a layout: paper, orientation, page count and scale.
QString previewCaption(const PrintLayout &layout);

} // namespace wendra
