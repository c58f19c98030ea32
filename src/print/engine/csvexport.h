#pragma once

#include "document/project.h"
#include "handout.h"

#include <QString>

namespace wendra {

// The plan's tasks as a semicolon-separated table that spreadsheet programs open directly:
// a byte order mark (so they read it as UTF-8), a header row of Dutch column names, then one
// row per task grouped by phase, phases and tasks in their display order. Every row, the last
// one included, ends in CR LF. Milestones, links, parties and the project header are left out.
QString csvText(const ProjectDocument &document);

// A party's handout as the same table: its tasks and the tasks of others before them, in the
// handout's order.
QString handoutCsvText(const ProjectDocument &document, const Handout &handout);

// A text the user typed (or a project file someone sent holds), made safe to open in a
// spreadsheet: one that starts with "=", "+", "-", "@", a tab or a CR would be taken as a
// formula (a live link, a calculation), so it gets an apostrophe in front, which spreadsheet
// programs read as "this is text". The dates and numbers the export writes itself never
// pass through here.
QString csvUserText(const QString &value);

// One field as written: line breaks (CR LF or a lone LF) become a space, and a value holding a
// semicolon, a double quote or a remaining lone CR is quoted with its quotes doubled.
QString csvField(const QString &value);

} // namespace wendra
