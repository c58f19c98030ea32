#pragma once

#include "document/day.h"
#include "document/project.h"

#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// The days a handout covers, both included.
struct HandoutWindow
{
    Day first;
    Day last;
    bool wholeProject = false;
    friend bool operator==(const HandoutWindow &, const HandoutWindow &) = default;
};

// The Monday of the week that holds `day`.
Day mondayOf(Day day);
// `weeks` weeks (1..12) from `from`.
HandoutWindow weeksFrom(Day from, int weeks);
// From the first day of any task or milestone to the last; the project's own period when it
// has none.
HandoutWindow wholeProjectWindow(const ProjectDocument &document);

// One line of a party's handout.
struct HandoutRow
{
    enum class Kind {
        Task,      // a task of the party
        Preceding, // the task before one of the party's, of another party: what must be ready
        Milestone, // a milestone in the window
    };
    Kind kind = Kind::Task;
    qsizetype index = 0; // into the document's tasks or milestones
    QString phase;       // the task's phase name; empty for a milestone
    QString party;       // the display name of the task's party; empty when it has none
    friend bool operator==(const HandoutRow &, const HandoutRow &) = default;
};

// What one party is expected to do in a window: its tasks that overlap the window in the
// plan's order, each after the task of another party it follows (once), then the milestones in
// the window by date.
struct Handout
{
    Party party;
    HandoutWindow window;
    QList<HandoutRow> rows;

    bool hasTasks() const;
};

Handout handoutFor(const ProjectDocument &document, const Party &party,
                   const HandoutWindow &window);

// The party a user named on the command line: by id, else by display name (letter case
// ignored). Nothing when none matches; several parties of one name give the first.
std::optional<Party> partyNamed(const ProjectDocument &document, const QString &idOrName);

} // namespace wendra
