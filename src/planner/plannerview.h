#pragma once

#include "core/appstate.h"
#include "document/operations.h"
#include "geometry/dependencyarrows.h"
#include "geometry/layoutmode.h"
#include "geometry/plannerrows.h"
#include "geometry/timelinegeometry.h"
#include "plannercolumns.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <tuple>

class QLabel;

namespace wendra {

// The planner as last rendered; replaced by every rendering, read by the scroll operations and
// by the live updates of a drag. Horizontal positions are measured from the left edge of the
// time area (day 0), vertical ones from the top of the first row.
struct PlannerGeometry
{
    IsoDate rangeStart;
    IsoDate rangeEnd;
    qint64 rangeStartDay = 0;
    int dayCount = 1;
    double px = 20;
    LayoutMode layout;
    QList<PlannerRow> rows;
    RowIndex index;
    int bodyHeight = 0;

    double timeWidth() const { return dayCount * px; }
};

// The parts of the planner that react to the pointer.
enum class PlannerPart {
    None,
    FoldButton, // the fold button of the table columns, in the label head
    Chevron,    // a phase's expand/collapse button
    Name,       // the name of a phase, task or milestone in the label column
    Label,      // elsewhere in a row's label column
    Time,       // a row's time area outside bars and diamonds
    Bar,        // a task bar's body
    GripStart,  // its left resize grip
    GripEnd,    // its right resize grip
    Milestone,  // a milestone's hit area
};

// Rounds to the nearest whole number of days, halves towards the later date.
qint64 nearestWholeDay(double days);

// Line heights of a row's name and of the date line under it in the stacked (phone) layout, and
// where that two-line block starts in a row's box.
inline constexpr double subLineHeight = 14;
double nameLineHeight(ShellMode mode);
double stackedTextTop(const QRectF &row);

// The kind of selection a row of that kind makes (a section row makes none: Task).
SelectionKind selectionKindOf(RowKind kind);

struct PlannerHit
{
    PlannerPart part = PlannerPart::None;
    qsizetype row = -1; // index into PlannerGeometry::rows
};

// The Gantt chart: one scrolling widget that paints the label column, the time header, the
// rows, bars, diamonds and arrows of the current document with QPainter, only inside the
// exposed area. It rebuilds its geometry on every `all` notification of the state and never
// while scrolling; a drag updates only the dragged item, its phase and the arrows until it
// ends. The label column and the header stay in place while the time area scrolls under them.
class PlannerView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using ToastHandler = std::function<void(const QString &)>;

    explicit PlannerView(AppState &state, QWidget *parent = nullptr);
    ~PlannerView() override;

    // Where "Vandaag valt buiten de zichtbare planning." goes; the main window owns the toast.
    void setToastHandler(ToastHandler handler) { m_toast = std::move(handler); }

    const std::optional<PlannerGeometry> &plannerGeometry() const { return m_geometry; }

    // Rebuilds everything for the current window width and state.
    void renderPlanner();
    // The notification handler: re-renders and keeps the scroll position sensible; does
    // nothing while a drag runs.
    void refreshPlanner();
    // Selects without a notification; only the highlight changes.
    void selectRow(const Selection &selection);

    // The day at the left edge of the visible time area.
    std::optional<IsoDate> firstVisibleDate() const;
    void scrollToDate(const IsoDate &date);
    // Puts today (when the project runs today) or the project's start 15 % into the time area.
    void scrollToOpening();
    // Puts today 20 % into the time area, or tells the user that today lies outside the range.
    void scrollToToday();
    void keepSelectionVisible();

    // Turns the phase's name into a text field; Enter or leaving the field commits a new,
    // non-empty name, Escape restores the old one.
    void renamePhaseInline(const QString &phaseId);
    QLineEdit *renameField() const { return m_renameField; }

    // Paints the planner as the viewport shows it, limited to `exposed` (viewport coordinates).
    void paintContents(QPainter &painter, const QRect &exposed) const;

    // Element boxes in viewport coordinates, for hit-testing and for tests that click on them.
    PlannerHit hitTest(const QPoint &viewportPos) const;
    QRectF rowRect(qsizetype row) const;
    QRectF barRect(const QString &taskId) const;
    QRectF phaseBarRect(const QString &phaseId) const;
    QRectF milestoneRect(const QString &milestoneId) const;
    QRectF nameRect(qsizetype row) const;
    QRectF chevronRect(qsizetype row) const;
    QRectF foldButtonRect() const;
    qsizetype rowOf(RowKind kind, const QString &id) const;

    bool suppressesNextDoubleClick() const { return m_suppressNextDoubleClick; }
    QLabel *dragTip() const { return m_dragTip; }

signals:
    // A double-click on a bar, a diamond or a name asks for the matching editor.
    void editRequested(wendra::RowKind kind, const QString &id);
    // The layout key of the window changed (after the resize pause); the shell follows it.
    void layoutKeyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a rendering precomputes per row: which record it shows and where its bar goes.
    struct RowModel
    {
        qsizetype record = -1; // index into the document's phases, tasks or milestones
        BarSpan bar;           // task or phase bar; x of a milestone's centre in bar.x
        bool hasBar = false;
        std::optional<PhaseSummary> summary; // phase rows, once summaryStale is clear
        bool summaryStale = false;
        // Phase rows: the document indices of the phase's tasks. Task rows: the indices into
        // m_lines of the arrows from or to the task.
        QList<qsizetype> related;
    };

    struct Drag
    {
        RowKind kind = RowKind::Task;
        QString id;            // of the dragged task or milestone
        qsizetype row = -1;    // rows stay as they are while a drag runs
        qsizetype record = -1; // where the record with that id lies in the document's list
        DragMode mode = DragMode::Move;
        double x0 = 0;
        IsoDate initialStart;
        IsoDate initialEnd;
        bool changed = false;
        bool moved = false;
    };

    void rebuildModel();
    void paintLabel(QPainter &painter, qsizetype row, const QList<ColumnBox> &columns) const;
    void paintHeader(QPainter &painter, const QRect &exposed,
                     const QList<ColumnBox> &columns) const;
    void updateScrollBars();
    double visibleTimeWidth() const;
    void scrollTimeTo(double offset);
    // Scrolls vertically so that a row's box (viewport coordinates) is neither under the
    // header nor below the visible bottom.
    void scrollIntoView(const QRectF &box);
    std::optional<Selection> selectionOf(qsizetype row) const;
    QString tooltipAt(const QPoint &viewportPos) const;
    Qt::CursorShape cursorFor(const PlannerHit &hit) const;
    void setHover(const PlannerHit &hit);
    void logPaint();
    QString whereIsSelection() const;
    QRectF selectedRowBox() const;

    void startDrag(QMouseEvent *event, qsizetype row, DragMode mode);
    static bool holdsDraggedRecord(const ProjectDocument &document, const Drag &drag);
    void dragTo(const QPointF &windowPos);
    void finishDrag();
    void liveUpdateTask(qsizetype taskRow);
    void liveUpdateMilestone(qsizetype milestoneRow);
    void liveUpdatePhase(const QString &phaseId);
    // The row's model with its phase summary brought up to date. Summaries are made when a row
    // is first shown, not for every phase of a big project on every rebuild.
    const RowModel &rowModel(qsizetype row) const;
    // The box of a row's bar at a height inside the row, in viewport coordinates.
    QRectF barBox(qsizetype row, int top, int height) const;
    QRectF milestoneBox(qsizetype row) const;
    void redrawDependencies(qsizetype taskRow);
    void showDragTip(const QPointF &windowPos, const QString &text);

    void placeRenameField();
    void finishRename(bool commit);
    void watchWindow();
    void checkLayoutKey();

    AppState &m_state;
    ToastHandler m_toast;

    std::optional<PlannerGeometry> m_geometry;
    mutable QList<RowModel> m_model;
    // What the header and the time background depend on, to skip their rebuild when unchanged.
    std::tuple<TimelineRange, double, ZoomLevel, IsoDate> m_bandsKey;
    HeaderBands m_bands;
    QList<BarSpan> m_weekends;
    QList<double> m_monthStarts;
    std::optional<int> m_todayIndex;
    QList<DependencyLine> m_lines;
    QList<std::pair<qsizetype, qsizetype>> m_lineTasks; // task records of each line

    PlannerHit m_hover;
    std::optional<Drag> m_drag;
    bool m_suppressNextDoubleClick = false;
    QLabel *m_dragTip = nullptr;

    QPointer<QLineEdit> m_renameField;
    QString m_renamePhaseId;

    QPointer<QWidget> m_watchedWindow;
    QTimer m_resizeTimer;
    QString m_layoutKey;
};

} // namespace wendra
