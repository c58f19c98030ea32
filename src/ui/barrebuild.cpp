#include "barrebuild.h"

#include <QLayout>
#include <QWidget>

namespace wendra {

BarRebuild::BarRebuild(QWidget *bar)
    : m_bar(bar), m_minimumHeight(bar->minimumHeight()), m_maximumHeight(bar->maximumHeight())
{
    if (bar->isVisible())
        bar->setFixedHeight(bar->height());
}

BarRebuild::~BarRebuild()
{
    m_bar->setMinimumHeight(m_minimumHeight);
    m_bar->setMaximumHeight(m_maximumHeight);
    // Settle now, as showing a child would have: whatever renders next sees the final sizes.
    for (QWidget *widget = m_bar; widget && widget->isVisible(); widget = widget->parentWidget()) {
        if (QLayout *layout = widget->layout())
            layout->activate();
        if (widget->isWindow())
            break;
    }
}

} // namespace wendra
