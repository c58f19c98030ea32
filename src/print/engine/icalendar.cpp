/*
 * Writes the plan, or one party's handout, as iCalendar bytes. Tasks and milestones first become
 * Event values (uid, first and last day, summary, description). calendar() then serialises them
 * behind a fixed preamble. Text is escaped by calendarText before line() turns it into UTF-8 and
 * folds it, so that folding counts the octets actually written.
 */
#include "icalendar.h"

#include "document/operations.h"
#include "document/vocabulary.h"

#include <QCryptographicHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Reference day for sequence(). Days before it give negative offsets, which the clamp in
// sequence() absorbs.
const Day epoch = Day::fromCalendar({2000, 1, 1});

QByteArray dateValue(Day day)
{
    // The ISO form YYYY-MM-DD loses its dashes, giving YYYYMMDD, the form DATE values take.
    return day.iso().remove(u'-').toLatin1();
}

// The same for the same project and record: made from the project's number (or, without one,
// its name) and the record's id, so that two projects that share ids keep their events apart.
QByteArray uid(const ProjectDocument &document, const char *kind, const QString &id)
{
    const QString project = document.project.projectNumber.isEmpty()
                                ? document.project.name
                                : document.project.projectNumber;
    // The newlines keep the parts from running together, so a project ending in "1" with id "2"
    // never hashes like a project ending in "12".
    const QByteArray digest = QCryptographicHash::hash(
        (project + u'\n' + QLatin1String(kind) + u'\n' + id).toUtf8(), QCryptographicHash::Sha1);
    // The hex digest of SHA-1 has 40 characters. Only the first 32 are kept before the fixed
    // domain part.
    return digest.toHex().left(32) + "@wendra";
}

// Grows when a record moves later or lasts longer, the usual change in a plan, and changes
// whenever its days change; calendar programs take an event with a higher number as the newer.
qint64 sequence(Day first, Day last)
{
    // Example: a record from 10 to 12 days after the epoch gives 22. Moving it one day later gives
    // 24, and lengthening it by a day gives 23.
    return std::max<qint64>(0, (first - epoch) + (last - epoch));
}

struct Event
{
    QByteArray uid;
    Day first;
    Day last;
    QString summary;
    QString description;
};

QByteArray line(const QByteArray &name, const QString &value)
{
    // `value` must already be escaped, because only the name separator is added here before
    // folding.
    return foldedLine(name + ':' + value.toUtf8()) + "\r\n";
}

QByteArray calendar(const QString &title, const QList<Event> &events, Day stamp)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Wendra//Planning//NL\r\n"
                     "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
    out += line("X-WR-CALNAME", calendarText(title));
    // Midnight UTC of the export day, the same for every event, so the same document exported
    // twice on one day gives the same bytes.
    const QByteArray dtstamp = dateValue(stamp) + "T000000Z";
    for (const Event &event : events) {
        out += "BEGIN:VEVENT\r\n";
        out += line("UID", QString::fromLatin1(event.uid));
        out += "DTSTAMP:" + dtstamp + "\r\n";
        out += "SEQUENCE:" + QByteArray::number(sequence(event.first, event.last)) + "\r\n";
        // All-day events end on the day after their last day.
        out += "DTSTART;VALUE=DATE:" + dateValue(event.first) + "\r\n";
        // For example, a one-day task on day D gets a DTEND of D+1.
        out += "DTEND;VALUE=DATE:" + dateValue(event.last + 1) + "\r\n";
        out += line("SUMMARY", calendarText(event.summary));
        // An empty description writes no DESCRIPTION line at all.
        if (!event.description.isEmpty())
            out += line("DESCRIPTION", calendarText(event.description));
        // TRANSPARENT tells calendar programs not to mark the event's days as busy.
        out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

Event taskEvent(const ProjectDocument &document, const Task &task, const QString &phase)
{
    // The description lines are status, progress as a percentage, the party when one is found,
    // then a blank line and the trimmed notes. They are joined with LF, which calendarText later
    // writes as "\n".
    QStringList details = {msg(MessageKey::status) + u": "_s + statusLabel(task.status),
                           msg(MessageKey::progress) + u": "_s + QString::number(task.progress) +
                               u'%'};
    if (const Party *party = findParty(document, task.partyId))
        details << msg(MessageKey::party) + u": "_s + partyDisplayName(*party);
    if (!task.notes.trimmed().isEmpty())
        details << QString() << task.notes.trimmed();
    // An end before the start is raised to the start, giving a one-day event. The phase name
    // follows the task name only when there is one.
    return {uid(document, "task", task.id), task.startDate, std::max(task.startDate, task.endDate),
            phase.isEmpty() ? task.name : task.name + u" — "_s + phase, details.join(u'\n')};
}

Event milestoneEvent(const ProjectDocument &document, const Milestone &milestone)
{
    const Day day = milestone.date;
    return {uid(document, "milestone", milestone.id), day, day,
            msg(MessageKey::milestone) + u": "_s + milestone.name, milestone.notes.trimmed()};
}

QString projectTitle(const ProjectDocument &document)
{
    // A project without a name still gets a calendar title.
    return document.project.name.isEmpty() ? msg(MessageKey::unnamed) : document.project.name;
}

} // namespace

QString calendarText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // These three characters separate values in the format, so they, and the backslash itself,
        // get a leading backslash.
        if (c == u'\\' || c == u';' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            out += u"\\n"_s;
            // A CR LF pair becomes one "\n", while a lone CR or LF also becomes one each.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray foldedLine(const QByteArray &line)
{
    constexpr qsizetype limit = 75;
    QByteArray out;
    qsizetype start = 0;
    qsizetype room = limit;
    // The first line may hold 75 octets and each later one 74 after its leading space. An 80-byte
    // ASCII line becomes 75 bytes, CR LF, a space, then the last 5.
    while (line.size() - start > room) {
        qsizetype end = start + room;
        // Back to the first byte of a character: continuation bytes are 10xxxxxx.
        while (end > start && (uchar(line.at(end)) & 0xC0) == 0x80)
            --end;
        out += line.mid(start, end - start) + "\r\n ";
        start = end;
        room = limit - 1; // the space that starts the line counts
    }
    return out + line.mid(start);
}

QByteArray projectCalendar(const ProjectDocument &document, Day stamp)
{
    QList<Event> events;
    const QHash<QString, QList<Task>> byPhase = tasksInOrderByPhase(document);
    // Tasks come in phase display order, followed by milestones in document order, not by date.
    for (const Phase &phase : phasesInOrder(document)) {
        for (const Task &task : byPhase.value(phase.id))
            events.append(taskEvent(document, task, phase.name));
    }
    for (const Milestone &milestone : document.milestones)
        events.append(milestoneEvent(document, milestone));
    return calendar(projectTitle(document), events, stamp);
}

QByteArray handoutCalendar(const ProjectDocument &document, const Handout &handout, Day stamp)
{
    QList<Event> events;
    for (const HandoutRow &row : handout.rows) {
        // Preceding rows are left out: they belong to other parties.
        if (row.kind == HandoutRow::Kind::Task)
            events.append(taskEvent(document, document.tasks.at(row.index), row.phase));
        else if (row.kind == HandoutRow::Kind::Milestone)
            events.append(milestoneEvent(document, document.milestones.at(row.index)));
    }
    return calendar(projectTitle(document) + u" — "_s + partyDisplayName(handout.party), events,
                    stamp);
}

} // namespace wendra
