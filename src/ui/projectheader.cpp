#include "projectheader.h"

#include "barrebuild.h"
#include "core/appstate.h"
#include "document/vocabulary.h"
#include "logo/logopicture.h"
#include "modaldialog.h"
#include "timeline/layoutmode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendra {

namespace {

constexpr QSize logoBox{132, 48};
constexpr QSize phoneLogoBox{96, 36};

QLabel *textLine(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QPushButton *chromeFoldButton(bool collapsed, const QString &showText, const QString &hideText)
{
    auto *fold = new QPushButton(collapsed ? QStringLiteral("▸") : QStringLiteral("▾"));
    fold->setObjectName(QStringLiteral("chrome-fold"));
    fold->setCursor(Qt::PointingHandCursor);
    fold->setAutoDefault(false);
    keyboardFocusOnly(fold);
    const QString text = collapsed ? showText : hideText;
    fold->setToolTip(text);
    fold->setAccessibleName(text);
    fold->setProperty("aria-expanded", !collapsed);
    return fold;
}

ProjectHeader::ProjectHeader(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("project-header-items"));
}

void ProjectHeader::renderProjectHeader()
{
    const BarRebuild rebuild(this);
    // The fold button that triggered this rebuild is still handling its click.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    const bool collapsed = m_state.headerCollapsed();
    const bool phone = shellMode(window()->width()) == ShellMode::Phone;
    QWidget *region = parentWidget() ? parentWidget() : this;
    setStyleClasses(region, collapsed ? QStringLiteral("is-collapsed") : QString());
    // The band's own minimum height goes while it is folded.
    region->setStyleSheet(collapsed ? QStringLiteral("#project-header { min-height: 0; }")
                                    : QString());
    if (collapsed) {
        m_row->setContentsMargins(10, 4, 10, 4);
        m_row->setSpacing(8);
    } else {
        m_row->setContentsMargins(14, 8, 14, 8);
        m_row->setSpacing(phone ? 6 : 14);
    }

    QPushButton *fold = chromeFoldButton(collapsed, msg("showHeader"), msg("hideHeader"));
    connect(fold, &QPushButton::clicked, this, [this] {
        m_state.setHeaderCollapsed(!m_state.headerCollapsed());
        m_state.refresh();
    });
    m_row->addWidget(fold, 0, Qt::AlignVCenter);

    const ProjectInfo &project = m_state.file().project;
    if (!project.logo.isEmpty() && !collapsed) {
        const QImage image =
            logoImage(project.logo, phone ? phoneLogoBox : logoBox, devicePixelRatioF());
        if (!image.isNull()) {
            auto *logo = new QLabel;
            logo->setObjectName(QStringLiteral("project-logo"));
            logo->setPixmap(QPixmap::fromImage(image));
            logo->setAccessibleName(project.company.isEmpty() ? msg("logo") : project.company);
            m_row->addWidget(logo, 0, Qt::AlignVCenter);
        }
    }

    auto *titles = new QWidget;
    titles->setObjectName(QStringLiteral("project-titles"));
    auto *lines = new QVBoxLayout(titles);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    QLabel *title = textLine(project.name.isEmpty() ? msg("unnamed") : project.name,
                             QStringLiteral("project-title"));
    title->setAccessibleDescription(QStringLiteral("heading level 1"));
    if (collapsed || phone)
        title->setStyleSheet(QStringLiteral("font-size: %1px;").arg(collapsed ? 15 : 16));
    lines->addWidget(title);
    if (!collapsed) {
        if (!project.company.isEmpty())
            lines->addWidget(textLine(project.company, QStringLiteral("project-company")));
        QString meta = projectNumberLabel(project.projectNumber);
        if (!project.address.isEmpty())
            meta += QStringLiteral(" · ") + project.address;
        lines->addWidget(textLine(meta, QStringLiteral("project-meta")));
    }
    m_row->addWidget(titles, 1, Qt::AlignVCenter);

    if (!collapsed) {
        QLabel *dates = textLine(formatDateLong(project.startDate) + QStringLiteral(" – ") +
                                     formatDateLong(project.endDate),
                                 QStringLiteral("project-dates"));
        m_row->addWidget(dates, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
    // At once, not on the layout's next turn: the fold button is usable as soon as this returns.
    for (int i = 0; i < m_row->count(); ++i) {
        if (QWidget *widget = m_row->itemAt(i)->widget())
            widget->show();
    }
}

} // namespace wendra
