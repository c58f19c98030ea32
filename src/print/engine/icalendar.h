#pragma once

#include "document/day.h"
#include "document/project.h"
#include "handout.h"

#include <QByteArray>
#include <QString>

namespace wendra {

// A calendar file (iCalendar) of the plan: one all-day event per task and per milestone, that
// a calendar program imports into its user's agenda. Every event keeps its identifier across
// exports (made from the project and the record's id), and its sequence number follows the
// record's days, so importing the file again after a task moved updates that event instead of
// adding a second one. Text escaped, lines folded at 75 octets, CR LF, UTF-8. `stamp` is the
// day of the export.
QByteArray projectCalendar(const ProjectDocument &document, Day stamp);
// The same for the tasks and milestones of one party's handout (without the rows of others).
QByteArray handoutCalendar(const ProjectDocument &document, const Handout &handout, Day stamp);

// A TEXT value as the format writes it: backslash, semicolon and comma escaped, line breaks as
// "\n".
QString calendarText(const QString &text);
// A content line cut into lines of at most 75 octets, never inside a character; every line
// after the first starts with a space.
QByteArray foldedLine(const QByteArray &line);

} // namespace wendra
