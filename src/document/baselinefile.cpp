/*
 * Reads, repairs and writes the file's baseline member. readBaseline builds a Baseline from a JSON
 * view, dropping entries whose dates are not exact date texts and raising an end that lies before
 * its start. repairBaseline applies the same rules to a baseline held in memory and writes to its
 * maps only when a check finds a broken entry. writeBaseline emits entries in map order, so equal
 * baselines give equal text.
 */
#include "baselinefile.h"

#include "isodate.h"
#include "jsonreader.h"
#include "jsonwriter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

std::optional<Day> dayOf(const JsonView &value)
{
    return Day::fromExactIso(value.toString());
}

} // namespace

std::optional<Baseline> readBaseline(const JsonView &value, Day today,
                                     const std::function<QString(QStringView)> &share)
{
    // An array stands in for an object without members, as everywhere in the file.
    if (!value.isObject() && !value.isArray())
        return std::nullopt;
    Baseline baseline;
    // A missing or malformed takenOn falls back to the caller's today rather than rejecting the
    // whole member.
    baseline.takenOn = dayOf(value.value("takenOn"_L1)).value_or(today);
    baseline.shown = value.value("shown"_L1).toBool(true);
    const JsonView tasks = value.value("tasks"_L1);
    if (tasks.isObject()) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const JsonView entry = tasks.at(i);
            const std::optional<Day> start = dayOf(entry.value("start"_L1));
            const std::optional<Day> end = dayOf(entry.value("end"_L1));
            if (start && end) // a later entry of the same id replaces an earlier one
                baseline.tasks.insert(share(entry.key()), {*start, std::max(*start, *end)});
        }
    }
    const JsonView milestones = value.value("milestones"_L1);
    if (milestones.isObject()) {
        for (std::size_t i = 0; i < milestones.size(); ++i) {
            const JsonView entry = milestones.at(i);
            if (const std::optional<Day> date = dayOf(entry))
                baseline.milestones.insert(share(entry.key()), *date);
        }
    }
    return baseline;
}

void repairBaseline(std::optional<Baseline> &baseline, Day today)
{
    if (!baseline)
        return;
    // A takenOn outside the years 1000 to 9999 could not be written back as a date text, so it is
    // replaced.
    if (!baseline->takenOn.isWritable())
        baseline->takenOn = today;
    // Read-only checks first: a sound baseline (the usual case) keeps sharing its entries.
    const auto spanBroken = [](const BaselineSpan &span) {
        return !span.start.isWritable() || !span.end.isWritable() || span.end < span.start;
    };
    const auto dayBroken = [](Day day) { return !day.isWritable(); };
    // Calling the non-const begin on a shared QMap detaches it, so the repairing loop runs only
    // after the const any_of has found a broken span.
    if (std::any_of(baseline->tasks.cbegin(), baseline->tasks.cend(), spanBroken)) {
        for (auto it = baseline->tasks.begin(); it != baseline->tasks.end();) {
            if (!it->start.isWritable() || !it->end.isWritable()) {
                // A bad date cannot be repaired, so the entry goes; erase returns the next
                // iterator, which is why the loop steps forward only in the other path.
                it = baseline->tasks.erase(it);
                continue;
            }
            it->end = std::max(it->start, it->end);
            ++it;
        }
    }
    if (std::any_of(baseline->milestones.cbegin(), baseline->milestones.cend(), dayBroken))
        baseline->milestones.removeIf([&](auto entry) { return dayBroken(entry.value()); });
}

void writeBaseline(JsonWriter &writer, const std::optional<Baseline> &baseline)
{
    if (!baseline)
        return;
    writer.beginObject("baseline"_L1);
    writer.writeText("takenOn"_L1, baseline->takenOn.iso());
    // Entries in the order of their ids (UTF-16 code units), so the same baseline always
    // writes the same text whatever order the tasks have.
    writer.beginObject("tasks"_L1);
    for (auto it = baseline->tasks.cbegin(); it != baseline->tasks.cend(); ++it) {
        writer.beginObject(QStringView(it.key()));
        writer.writeText("start"_L1, it->start.iso());
        writer.writeText("end"_L1, it->end.iso());
        writer.end();
    }
    writer.end();
    writer.beginObject("milestones"_L1);
    for (auto it = baseline->milestones.cbegin(); it != baseline->milestones.cend(); ++it)
        writer.writeText(QStringView(it.key()), it->iso());
    writer.end();
    // shown is written after the entries; the reader looks it up by name and takes true when it is
    // missing.
    writer.writeBool("shown"_L1, baseline->shown);
    writer.end();
}

} // namespace wendra
