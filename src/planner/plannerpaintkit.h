#pragma once

#include "timeline/layoutmode.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

namespace wendra {

// What the planner's paint routines share: its fonts and two drawing steps.

// The fonts of the planner, made once: creating fonts on every paint shows in the profile.
struct PlannerFonts
{
    explicit PlannerFonts(int basePx);

    QFont name, cell, cellHead, phaseName, sectionName, sub, band, bandToday, bandTop, mark, button;
};

// The fonts of the layout: the phone's base size is smaller.
const PlannerFonts &fontsFor(ShellMode mode);

// The text on one line in `box`, shortened with "…" to fit.
void drawElided(QPainter &painter, const QRectF &box, const QString &text, int flags);

void fillRoundedPath(QPainter &painter, const QRectF &box, double radius, const QColor &colour);

} // namespace wendra
