#pragma once

#include "document/project.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace wendra {

class AppState;

// The window's footer listing every party with its colour. Expanded, its items wrap over lines
// up to the region's height limit and scroll beyond it; folded, they form one line that
// scrolls sideways. A click on an item opens the parties dialog on that party; its context menu
// (right button, the menu key) offers that party's handout.
class Legend : public QWidget
{
    Q_OBJECT
public:
    using OpenParty = std::function<void(const QString &partyId)>;

    Legend(AppState &state, OpenParty openParty, OpenParty openHandout, QWidget *parent = nullptr);

    // Rebuilds the footer from the document's parties and the folded flag, unless it already
    // shows exactly those.
    void renderLegend();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppState &m_state;
    OpenParty m_openParty;
    OpenParty m_openHandout;
    QScrollArea *m_scroller;
    // What the footer shows now. Most edits touch tasks only, and rebuilding a hundred party
    // items with their style on every one of them would cost more than a frame.
    struct Shown
    {
        RecordList<Party> parties;
        bool collapsed = false;
    };
    std::optional<Shown> m_shown;
};

} // namespace wendra
