/*
 * Shows a warning-coloured strip while the document in the shared AppState is read-only, and hides
 * it otherwise. The bar does not watch the state itself, so renderBar has to be called whenever
 * the read-only flag or the text may have changed.
 */
#include "readonlybar.h"

#include "core/appstate.h"
#include "style/styletokens.h"

using namespace Qt::StringLiterals;

namespace wendra {

ReadOnlyBar::ReadOnlyBar(const AppState &state, std::function<QString()> text, QWidget *parent)
    : QLabel(parent), m_state(state), m_text(std::move(text))
{
    setObjectName(u"read-only-bar"_s);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#read-only-bar { background: #fdf3e1; color: %1; border-top: 1px solid %2;"
                  " border-bottom: 1px solid %2; padding: 6px 12px; font-weight: 600; }"_s.arg(
                      styleColour(tokens::warning), styleColour(tokens::control)));
    hide();
}

void ReadOnlyBar::renderBar()
{
    if (!m_state.document().readOnly()) {
        hide();
        return;
    }
    // The callback is asked again on every render rather than once at construction, so the shown
    // text follows whatever it returns now.
    setText(m_text());
    show();
}

} // namespace wendra
