#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <optional>

namespace wendra {

class AppState;

// Renames a phase in place: a text field laid over the phase's name in the chart. Enter or
// leaving the field commits a new, non-empty name as one undoable step; Escape keeps the old.
class PhaseNameEditor : public QObject
{
    Q_OBJECT
public:
    // The field opens on `viewport`; Enter hands the focus to `focusTarget`, and losing the
    // focus is what commits.
    PhaseNameEditor(AppState &state, QWidget *viewport, QWidget *focusTarget);

    // Opens the field on a phase showing its name; the caller places and focuses it.
    void open(const QString &phaseId, const QString &name);
    // Lays the field over the phase's name box, or closes it when the phase has no row any
    // more (no box). Scrolled under the sticky header, the field hides with its row.
    void place(const std::optional<QRectF> &nameBox);
    // Settles an open rename: a new, non-empty name is committed, anything else re-renders.
    void finish(bool commit);

    QLineEdit *field() const { return m_field; }
    // The phase being renamed while the field is open.
    const QString &phaseId() const { return m_phaseId; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &m_state;
    QWidget *m_viewport;
    QWidget *m_focusTarget;
    QPointer<QLineEdit> m_field;
    QString m_phaseId;
    // What the field opened with: a very long name shows shortened, and a field left as it
    // opened keeps the whole name rather than the shortened one.
    QString m_opened;
};

} // namespace wendra
