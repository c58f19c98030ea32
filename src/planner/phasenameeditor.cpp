/*
 * Runs an in-place rename of a phase. open builds an uppercase line edit on the viewport that
 * holds the shown form of the name, and watches it through eventFilter. place keeps the field over
 * the phase's name box, or drops it once the phase has no box. Return moves the focus away, and
 * the resulting focus-out calls finish with commit one event-loop turn later; Escape calls finish
 * without commit. finish either commits the trimmed name to AppState as one document change or
 * asks AppState to refresh.
 */
#include "phasenameeditor.h"

#include "core/appstate.h"
#include "document/showntext.h"
#include "style/styletokens.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

using namespace tokens;

PhaseNameEditor::PhaseNameEditor(AppState &state, QWidget *viewport, QWidget *focusTarget)
    : m_state(state), m_viewport(viewport), m_focusTarget(focusTarget)
{}

void PhaseNameEditor::open(const QString &phaseId, const QString &name)
{
    auto *field = new QLineEdit(m_viewport);
    field->setObjectName(u"phase-input"_s);
    QFont font = uiFont(phaseNameFontPx, weightStrong);
    font.setCapitalization(QFont::AllUppercase);
    // Letter spacing follows the font size: at a 15 px name font, 0.04 × 15 gives 0.6 px between
    // letters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.04 * phaseNameFontPx);
    field->setFont(font);
    // Kept so finish can tell whether the user changed the text at all.
    m_opened = shownText(name);
    field->setText(m_opened);
    field->installEventFilter(this);
    m_field = field;
    m_phaseId = phaseId;
}

void PhaseNameEditor::place(const std::optional<QRectF> &nameBox)
{
    if (!m_field)
        return;
    if (!nameBox) {
        // The phase is gone; there is nothing left to rename.
        std::exchange(m_field, nullptr)->deleteLater();
        return;
    }
    const int height = m_field->sizeHint().height();
    // Centred on the box vertically: a 24 px field over a box centred at y 100 gets its top at 88.
    m_field->setGeometry(int(nameBox->left()), int(nameBox->center().y() - height / 2.0),
                         int(nameBox->width()), height);
    m_field->setVisible(m_field->y() >= headHeight);
}

void PhaseNameEditor::finish(bool commit)
{
    if (!m_field)
        return;
    // Clearing m_field first makes any later finish return early, such as the delayed focus-out
    // that follows Escape.
    QLineEdit *field = std::exchange(m_field, nullptr);
    const QString text = field->text().trimmed();
    const QString id = m_phaseId;
    field->hide();
    field->deleteLater();

    const auto &phases = m_state.file().phases;
    const auto phase =
        std::find_if(phases.cbegin(), phases.cend(), [&id](const Phase &p) { return p.id == id; });
    // The comparison is on trimmed text. A field left as it opened holds the shortened form, so
    // committing it would swap a long name for its shortened one; that case is skipped.
    const bool leftAsOpened = text == m_opened.trimmed();
    if (commit && !text.isEmpty() && phase != phases.cend() && text != phase->name &&
        !(leftAsOpened && isShortenedForShowing(phase->name))) {
        // The lambda finds the phase by id again in the document it is handed, not through the
        // iterator above.
        m_state.commit([id, text](ProjectDocument &document) {
            for (Phase &p : document.phases) {
                if (p.id == id) {
                    p.name = text;
                    return;
                }
            }
        });
        return;
    }
    m_state.refresh();
}

bool PhaseNameEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (m_field && watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Leaving the field is what commits.
                m_focusTarget->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (key == Qt::Key_Escape) {
                finish(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // One turn later, so that a command that takes the focus away and then waits a
            // turn finds the new name committed.
            QTimer::singleShot(0, this, [this, field = m_field] {
                if (field && field == m_field)
                    finish(true);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wendra
