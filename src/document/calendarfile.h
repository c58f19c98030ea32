#pragma once

#include "jsonreader.h"
#include "projectcalendar.h"

#include <optional>

namespace wendra {

class JsonWriter;

// The optional "calendar" member of the project file. Read leniently like every other member:
// unknown weekdays and holiday keys are left out, closures with a bad date dropped, reversed
// ones turned round, names trimmed, at most ProjectCalendar::kMaxClosures kept; a member that
// is no object at all (null, a number, a text) counts as no calendar.
std::optional<ProjectCalendar> readCalendar(const JsonView &value);

// The same rules on a calendar in memory, so that writing and reading again gives it back.
void repairCalendar(ProjectCalendar &calendar);

// Written after the print settings, in a fixed order of members.
void writeCalendar(JsonWriter &writer, const ProjectCalendar &calendar);

} // namespace wendra
