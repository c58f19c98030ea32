#pragma once

#include "document/day.h"
#include "document/project.h"
#include "document/vocabulary.h"

#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// A plan shipped with the program as a resource.
struct ShippedTemplate
{
    MessageKey name;
    QString resource; // ":/templates/....wdproj"
};

// "Vrijstaande woning", "Aanbouw/uitbouw" and "Renovatie badkamer", in that order.
const QList<ShippedTemplate> &shippedTemplates();

// The template's file text; empty when the resource is not there.
QByteArray shippedTemplateText(const ShippedTemplate &shipped);

// The first day the plan holds: the project's start, or an earlier task or milestone.
Day firstPlannedDay(const ProjectDocument &document);

// Where a plan made today from a template begins: the first Monday after today, or the first
// working day after that Monday when the plan's calendar has it off.
Day templateStart(const ProjectDocument &document, Day today);

// The template as a new plan that begins on templateStart(today). Every date moves by the
// same number of working days under the plan's own calendar (Monday to Friday without one),
// so durations and the order of linked tasks stay as they were; a day off in the template
// moves to the working day after its new place. A baseline of the template is no baseline of
// the new plan and is left out.
ProjectDocument planFromTemplate(ProjectDocument document, Day today);

} // namespace wendra
