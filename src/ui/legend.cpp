#include "legend.h"

#include "core/appstate.h"
#include "document/vocabulary.h"
#include "flowlayout.h"
#include "focusreturn.h"
#include "modaldialog.h"
#include "partywidgets.h"
#include "projectheader.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The region draws its one-pixel top rule inside this widget's area.
constexpr int topRule = 1;
// What a control of the footer stands for (a party id, "fold"), to find it again after a
// rebuild.
constexpr const char *focusKeyProperty = "legendKey";

} // namespace

Legend::Legend(AppState &state, OpenParty openParty, OpenParty openHandout, QWidget *parent)
    : QWidget(parent), m_state(state), m_openParty(std::move(openParty)),
      m_openHandout(std::move(openHandout)), m_scroller(new QScrollArea)
{
    setObjectName(u"legend-body"_s);
    // No layout of its own: a layout would answer for this widget's height, and a scroll area
    // has none that follows the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_scroller->setParent(this);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget "
                              "{ background: transparent; }"_s);
}

void Legend::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroller->setGeometry(0, topRule, width(), qMax(0, height() - topRule));
}

void Legend::renderLegend()
{
    const bool collapsed = m_state.view().legendCollapsed();
    const RecordList<Party> &parties = m_state.file().parties;
    // Comparing lists that still share their storage costs nothing.
    if (m_shown && m_shown->collapsed == collapsed && m_shown->parties == parties)
        return;
    m_shown = Shown{parties, collapsed};

    // A control of the footer with the keyboard focus hands it to its successor (the same
    // party's item, or the fold button), else to the home; taken off first, as hiding it would
    // pass it on down the window's chain, to "Nieuw project".
    QString focusKey;
    QWidget *focus = QApplication::focusWidget();
    if (m_scroller->widget() && m_scroller->widget()->isAncestorOf(focus)) {
        focusKey = focus->property(focusKeyProperty).toString();
        focus->clearFocus();
    }
    // The fold button that asked for this rebuild is still handling its click.
    if (QWidget *old = m_scroller->takeWidget()) {
        old->hide();
        old->deleteLater();
    }

    QWidget *region = parentWidget() ? parentWidget() : this;
    setStyleClasses(region, collapsed ? u"is-collapsed"_s : QString());

    auto *content = new QWidget;
    content->setObjectName(u"legend-items"_s);
    QLayout *items = nullptr;
    if (collapsed) {
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(14, 4, 14, 4);
        line->setSpacing(8);
        items = line;
        m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        auto *flow = new FlowLayout(content, 16);
        flow->setLineSpacing(8);
        flow->setContentsMargins(14, 8, 14, 8);
        items = flow;
        m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QPushButton *fold =
        chromeFoldButton(collapsed, msg(MessageKey::showLegend), msg(MessageKey::hideLegend));
    fold->setProperty(focusKeyProperty, u"fold"_s);
    connect(fold, &QPushButton::clicked, this, [this] {
        m_state.view().setLegendCollapsed(!m_state.view().legendCollapsed());
        m_state.refresh();
    });
    items->addWidget(fold);

    if (parties.isEmpty() && !collapsed) {
        auto *empty = new QLabel(msg(MessageKey::partiesEmpty));
        empty->setObjectName(u"legend-empty"_s);
        empty->setTextFormat(Qt::PlainText);
        items->addWidget(empty);
    }
    const LegendLooks looks = addLegendLooks(content);
    for (const Party &party : parties) {
        ChipButton *item = legendItem(party, !collapsed, looks);
        item->setProperty(focusKeyProperty, party.id);
        connect(item, &QPushButton::clicked, this, [this, id = party.id] { m_openParty(id); });
        item->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(item, &QWidget::customContextMenuRequested, this,
                [this, item, id = party.id](const QPoint &at) {
                    QMenu menu(item);
                    menu.addAction(msg(MessageKey::handoutTitle), this,
                                   [this, id] { m_openHandout(id); });
                    menu.exec(item->mapToGlobal(at));
                });
        items->addWidget(item);
    }
    if (collapsed)
        static_cast<QHBoxLayout *>(items)->addStretch(1);

    m_scroller->setWidget(content);
    if (!focusKey.isEmpty()) {
        QWidget *successor = nullptr;
        for (QWidget *control : content->findChildren<QWidget *>()) {
            if (control->property(focusKeyProperty).toString() == focusKey)
                successor = control;
        }
        returnFocus(successor, this);
    }
    // The items settle their sizes once polished; the footer's height follows them.
    content->installEventFilter(this);
    updateGeometry();
}

bool Legend::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroller->widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

int Legend::heightForWidth(int width) const
{
    const QWidget *content = m_scroller->widget();
    if (!content || !content->layout())
        return topRule;
    if (m_state.view().legendCollapsed()) {
        // One line, plus the sideways scroll bar when the line is wider than the footer.
        const QSize line = content->layout()->minimumSize();
        const int bar =
            line.width() > width ? m_scroller->horizontalScrollBar()->sizeHint().height() : 0;
        return topRule + line.height() + bar;
    }
    return topRule + content->layout()->heightForWidth(width);
}

QSize Legend::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 800;
    return {width, heightForWidth(width)};
}

} // namespace wendra
