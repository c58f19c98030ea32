#pragma once

#include "core/appstate.h"
#include "document/links.h"
#include "phasenameeditor.h"
#include "plannercolumns.h"
#include "plannerhits.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;

namespace wendra {

// Rounds to the nearest whole number of days, halves towards the later date.
qint64 nearestWholeDay(double days);

// The kind of selection a row of that kind makes (a section row makes none: Task).
SelectionKind selectionKindOf(RowKind kind);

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

    // The chart as last rendered; null until the first rendering.
    const PlannerGeometry *plannerGeometry() const
    {
        return m_rendered ? &m_model.geometry() : nullptr;
    }
    const PlannerModel &plannerModel() const { return m_model; }

    // Rebuilds everything for the current window width and state.
    void renderPlanner();
    // The notification handler: re-renders and keeps the scroll position sensible; does
    // nothing while a drag runs.
    void refreshPlanner();
    // Selects without a notification; only the highlight changes.
    void selectRow(const Selection &selection);
    // Whether a task (document index) is drawn in full: part of the selected task's chain, or
    // no chain shown.
    bool inChain(qsizetype taskRecord) const;
    // Drops the selection, and with it the chain; false when nothing was selected.
    bool clearSelection();
    // Selects the successor of the next link in conflict after the selected one (the first when
    // none is) and scrolls it into view.
    void selectNextConflict();

    // The day at the left edge of the visible time area.
    std::optional<Day> firstVisibleDate() const;
    void scrollToDate(Day date);
    // Puts today (when the project runs today) or the project's start 15 % into the time area.
    void scrollToOpening();
    // Puts today 20 % into the time area, or tells the user that today lies outside the range.
    void scrollToToday();
    void keepSelectionVisible();

    // Turns the phase's name into a text field; Enter or leaving the field commits a new,
    // non-empty name, Escape restores the old one.
    void renamePhaseInline(const QString &phaseId);
    QLineEdit *renameField() const { return m_rename.field(); }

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
    struct Drag
    {
        RowKind kind = RowKind::Task;
        QString id;            // of the dragged task or milestone
        qsizetype row = -1;    // rows stay as they are while a drag runs
        qsizetype record = -1; // where the record with that id lies in the document's list
        DragMode mode = DragMode::Move;
        double x0 = 0;
        Day initialStart;
        Day initialEnd;
        bool changed = false;
        bool moved = false;
        // With Shift: the tasks that move along (document indices), their days when the drag
        // began, and how far they have been moved (days the dragged task's end moved).
        QList<qsizetype> followers;
        QList<DaySpan> followerDays;
        qint64 followerShift = 0;
    };

    // The chart as the viewport shows it now; valid only after the first rendering.
    PlannerFrame frame() const;
    void paintLabel(QPainter &painter, const PlannerFrame &frame, qsizetype row,
                    const QList<ColumnBox> &columns) const;
    void paintHeader(QPainter &painter, const QRect &exposed,
                     const QList<ColumnBox> &columns) const;
    void updateScrollBars();
    double visibleTimeWidth() const;
    void scrollTimeTo(double offset);
    // Scrolls vertically so that a row's box (viewport coordinates) is neither under the
    // header nor below the visible bottom.
    void scrollIntoView(const QRectF &box);
    std::optional<Selection> selectionOf(qsizetype row) const;
    void setHover(const PlannerHit &hit);
    void logPaint();
    QString whereIsSelection() const;
    QRectF selectedRowBox() const;

    void startDrag(QMouseEvent *event, qsizetype row, DragMode mode);
    static bool holdsDraggedRecord(const ProjectDocument &document, const Drag &drag);
    void dragTo(const QPointF &windowPos);
    // Moves the tasks that follow the dragged one as its end moved to `end`.
    void moveFollowers(const ProjectDocument &document, Drag &drag, Day end);
    void finishDrag();
    void showDragTip(const QPointF &windowPos, const QString &text);

    // The chain of the selected task, when it has one and the preference asks for it.
    void updateChain();

    void placeRenameField();
    void watchWindow();
    void checkLayoutKey();

    AppState &m_state;
    ToastHandler m_toast;

    PlannerModel m_model;
    bool m_rendered = false;

    PlannerHit m_hover;
    std::optional<Drag> m_drag;
    bool m_suppressNextDoubleClick = false;
    QLabel *m_dragTip = nullptr;

    // Per task (document index): in the chain of the selected task. Empty: no chain shown.
    QList<bool> m_chain;
    // What the chain was found for: the selected task, and the tasks and links at the time.
    struct ChainSource
    {
        QString taskId;
        RecordList<Task> tasks;
        RecordList<Dependency> links;
    };
    ChainSource m_chainOf;

    PhaseNameEditor m_rename;

    QPointer<QWidget> m_watchedWindow;
    QTimer m_resizeTimer;
    QString m_layoutKey;
};

} // namespace wendra
