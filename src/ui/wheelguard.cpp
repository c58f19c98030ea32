/*
 * Filters the whole application's events and swallows wheel events aimed at combo boxes and spin
 * boxes, so the wheel never changes their value. A copy of each such event goes to the viewport of
 * the nearest enclosing scroll area. The constructor installs the filter and the destructor
 * removes it.
 */
#include "wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace wendra {

namespace {

bool changesOnWheel(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) ||
           qobject_cast<const QAbstractSpinBox *>(object);
}

QAbstractScrollArea *scrollingAncestor(QWidget *widget)
{
    // The search stops at the field's own window, so a scroll area in a parent window is never
    // scrolled.
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(parent))
            return area;
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

WheelGuard::~WheelGuard()
{
    qApp->removeEventFilter(this);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !changesOnWheel(watched))
        return false;
    auto *field = static_cast<QWidget *>(watched);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // An open list is a popup window of its own; this is the closed field.
    if (QAbstractScrollArea *area = scrollingAncestor(field)) {
        QWidget *viewport = area->viewport();
        // The copy keeps the original deltas, buttons, phase and source, with the position mapped
        // into the viewport's coordinates.
        QWheelEvent scroll(viewport->mapFromGlobal(wheel->globalPosition()),
                           wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source());
        QCoreApplication::sendEvent(viewport, &scroll);
    }
    // True even when no scroll area was found: the event is then dropped rather than reaching the
    // field.
    return true;
}

} // namespace wendra
