#pragma once

#include <QLabel>

#include <functional>

namespace wendra {

class AppState;

// The bar under the toolbar while the document is shown read-only: who has the file open, and
// that Save as keeps an own version. Hidden otherwise.
class ReadOnlyBar : public QLabel
{
    Q_OBJECT
public:
    // `text` gives the bar's text while the state is read-only.
    ReadOnlyBar(const AppState &state, std::function<QString()> text, QWidget *parent = nullptr);

    // Follows the state: shown with its text while read-only, hidden otherwise.
    void renderBar();

private:
    const AppState &m_state;
    std::function<QString()> m_text;
};

} // namespace wendra
