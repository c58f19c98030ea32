/*
 * Builds the project band above the planner, and the fold button that other bands share.
 * renderProjectHeader compares a snapshot of the project details, the folded flag, the phone
 * layout and the pixel ratio with the one it last built from, and returns early on a match.
 * Otherwise it empties the row and adds the fold button, logo, titles and dates again. A click on
 * the fold button flips the flag in the view state, then calls the state's refresh.
 */
#include "projectheader.h"

#include "barrebuild.h"
#include "core/appstate.h"
#include "document/showntext.h"
#include "document/vocabulary.h"
#include "logo/logopicture.h"
#include "modaldialog.h"
#include "timeline/layoutmode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// These are the boxes the logo is fitted into; the smaller one is for the phone layout.
constexpr QSize logoBox{132, 48};
constexpr QSize phoneLogoBox{96, 36};

QLabel *textLine(const QString &text, const QString &name)
{
    auto *label = new QLabel(shownText(text));
    label->setObjectName(name);
    // Plain text format, so project fields are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QPushButton *chromeFoldButton(bool collapsed, const QString &showText, const QString &hideText)
{
    auto *fold = new QPushButton(collapsed ? u"▸"_s : u"▾"_s);
    fold->setObjectName(u"chrome-fold"_s);
    fold->setCursor(Qt::PointingHandCursor);
    fold->setAutoDefault(false);
    keyboardFocusOnly(fold);
    const QString text = collapsed ? showText : hideText;
    fold->setToolTip(text);
    fold->setAccessibleName(text);
    // A dynamic property that is true while the band is open.
    fold->setProperty("aria-expanded", !collapsed);
    return fold;
}

ProjectHeader::ProjectHeader(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_row(new QHBoxLayout(this))
{
    setObjectName(u"project-header-items"_s);
}

void ProjectHeader::renderProjectHeader()
{
    const bool collapsed = m_state.view().headerCollapsed();
    const bool phone = shellMode(window()->width()) == ShellMode::Phone;
    const ProjectInfo &project = m_state.file().project;
    // Texts that still share their storage compare at once; the logo is not read.
    Shown shown{project, collapsed, phone, devicePixelRatioF()};
    if (m_shown == shown)
        return;
    m_shown = std::move(shown);

    const BarRebuild rebuild(this);
    // The fold button that triggered this rebuild is still handling its click.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hiding first takes each widget out of view right away, before deleteLater takes
            // effect.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    // Style changes go on the parent band when there is one, otherwise on this widget itself.
    QWidget *region = parentWidget() ? parentWidget() : this;
    setStyleClasses(region, collapsed ? u"is-collapsed"_s : QString());
    // The band's own minimum height goes while it is folded.
    region->setStyleSheet(collapsed ? u"#project-header { min-height: 0; }"_s : QString());
    if (collapsed) {
        m_row->setContentsMargins(10, 4, 10, 4);
        m_row->setSpacing(8);
    } else {
        m_row->setContentsMargins(14, 8, 14, 8);
        // When open, the margins are wider, and the spacing is 6 px on phones against 14 px
        // elsewhere.
        m_row->setSpacing(phone ? 6 : 14);
    }

    QPushButton *fold =
        chromeFoldButton(collapsed, msg(MessageKey::showHeader), msg(MessageKey::hideHeader));
    connect(fold, &QPushButton::clicked, this, [this] {
        m_state.view().setHeaderCollapsed(!m_state.view().headerCollapsed());
        m_state.refresh();
    });
    m_row->addWidget(fold, 0, Qt::AlignVCenter);

    // The logo is decoded only when the band is open and a logo is set. A decode that gives a null
    // image adds no label at all.
    if (!project.logo.isEmpty() && !collapsed) {
        const QImage image =
            logoImage(project.logo, phone ? phoneLogoBox : logoBox, devicePixelRatioF());
        if (!image.isNull()) {
            auto *logo = new QLabel;
            logo->setObjectName(u"project-logo"_s);
            logo->setPixmap(QPixmap::fromImage(image));
            // The accessible name falls back to the generic logo word when no company is set.
            logo->setAccessibleName(project.company.isEmpty() ? msg(MessageKey::logo)
                                                              : shownText(project.company));
            m_row->addWidget(logo, 0, Qt::AlignVCenter);
        }
    }

    auto *titles = new QWidget;
    titles->setObjectName(u"project-titles"_s);
    auto *lines = new QVBoxLayout(titles);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    QLabel *title = textLine(project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name,
                             u"project-title"_s);
    title->setAccessibleDescription(u"heading level 1"_s);
    // The title is 15 px when folded and 16 px when open on a phone; otherwise it keeps the style
    // sheet's size.
    if (collapsed || phone)
        title->setStyleSheet(u"font-size: %1px;"_s.arg(collapsed ? 15 : 16));
    lines->addWidget(title);
    if (!collapsed) {
        if (!project.company.isEmpty())
            lines->addWidget(textLine(project.company, u"project-company"_s));
        // The meta line is added whenever the band is open. The address joins it after a middle
        // dot only when it is set.
        QString meta = projectNumberLabel(project.projectNumber);
        if (!project.address.isEmpty())
            meta += u" · "_s + project.address;
        lines->addWidget(textLine(meta, u"project-meta"_s));
    }
    // Stretch 1 gives the titles the spare width and pushes the dates to the right.
    m_row->addWidget(titles, 1, Qt::AlignVCenter);

    if (!collapsed) {
        QLabel *dates =
            textLine(formatDateLong(project.startDate) + u" – "_s + formatDateLong(project.endDate),
                     u"project-dates"_s);
        m_row->addWidget(dates, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
    // At once, not on the layout's next turn: the fold button is usable as soon as this returns.
    for (int i = 0; i < m_row->count(); ++i) {
        if (QWidget *widget = m_row->itemAt(i)->widget())
            widget->show();
    }
}

} // namespace wendra
