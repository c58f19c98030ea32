/*
 * Supplies shared helpers for the project file tests. fixtureDocument builds a normalised
 * ProjectDocument whose values cover quoting, control characters, non-ASCII text, fractional and
 * very large numbers and a non-default choice for every print setting, and kFixtureText holds the
 * exact text the writer must produce for it. The describe overloads flatten each record kind into
 * one '|'-joined line, and describeAll joins a list of them with " / ", so data tables can compare
 * what was read against a short expected string. idText shows any id in version-4 UUID form as
 * "new", so ids generated during a read still compare equal.
 */
#pragma once

// What the project file tests share: a small document with its text as the writer must
// produce it, and one-line descriptions of records, so that tables can state expectations.

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace wendra::fixture {

// Fixed day that the baseline tests put in WENDRA_TODAY before running, so values that fall back
// to today, such as a repaired takenOn, compare against this text.
inline const QString kToday = u"2026-03-01"_s;

// JSON written with single quotes for readability; no test text holds an apostrophe.
inline QString json(const char *text)
{
    // Only single quotes change, so a backslash-escaped double quote already in the source stays
    // escaped; that is how a key holding a quote is written.
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

inline bool isNewId(const QString &id)
{
    // Matches only lowercase, braceless version-4 UUID text: the third group starts with 4 and the
    // fourth with 8, 9, a or b. Being static, the pattern is compiled once for all calls.
    static const QRegularExpression pattern(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    return pattern.match(id).hasMatch();
}

// Generated ids differ on every read, so descriptions show them as "new".
inline QString idText(const QString &id)
{
    return isNewId(id) ? u"new"_s : id;
}

inline QString describe(const Phase &phase)
{
    // Fields in record order; order goes through QString::number, so 2.5 gives "2.5" and 1e21
    // gives "1e+21", which is a different form from the file text.
    return QStringList{idText(phase.id), phase.name, QString::number(phase.order),
                       phase.collapsed ? u"collapsed"_s : u"open"_s}
        .join(u'|');
}

inline QString describe(const Party &party)
{
    // An empty field still keeps its separators, so a party without a phone shows as two '|' next
    // to each other.
    return QStringList{idText(party.id), party.name,  party.company,
                       party.contact,    party.phone, party.color}
        .join(u'|');
}

inline QString describe(const Milestone &milestone)
{
    return QStringList{idText(milestone.id), milestone.name, milestone.date.iso(), milestone.notes}
        .join(u'|');
}

inline QString describe(const Dependency &link)
{
    // Written as id:from>to, so the fixture link gives "d1:t1>t2".
    return idText(link.id) + u':' + link.fromTaskId + u'>' + link.toTaskId;
}

inline QString describe(const PrintSettings &print)
{
    // Each enum goes through toText; fullPage becomes "full" or "part", so the fixture gives
    // "...|150|part|5".
    return QStringList{toText(print.paperSize),
                       toText(print.orientation),
                       toText(print.fitMode),
                       toText(print.margins),
                       toText(print.multiPage),
                       QString::number(print.customScale),
                       print.fullPage ? u"full"_s : u"part"_s,
                       QString::number(print.horizontalPages)}
        .join(u'|');
}

template<typename Record> inline QString describeAll(const RecordList<Record> &records)
{
    QStringList lines;
    for (const Record &record : records)
        lines.append(describe(record));
    // An empty list gives an empty string.
    return lines.join(u" / "_s);
}

// A small normalised document that exercises every kind of value the writer produces.
inline ProjectDocument fixtureDocument()
{
    ProjectDocument document;
    // The project text holds an escaped double quote, an ampersand, a non-ASCII letter, a tab,
    // CR/LF and a backslash, and two empty strings, so each escape the writer makes appears once.
    document.project = {u"Huis \"De Eik\""_s,
                        u"Bouw & Zn — Noord"_s,
                        QString(),
                        u"Straße 1\tA"_s,
                        u"Regel 1\nRegel 2\r\n\\eind"_s,
                        "2026-05-01"_day,
                        "2026-06-30"_day,
                        QString()};
    // Order 2.5 checks that a fraction stays as it is; 1e21 checks that a large whole double is
    // written in full digits rather than in exponent form.
    document.phases = {{u"p1"_s, u"Ruwbouw"_s, 2.5, true}, {u"p2"_s, u"Afbouw"_s, 1e21, false}};
    document.parties = {{u"pa"_s, u"Jan"_s, u"Bouw BV"_s, u"Piet"_s, u"06-123"_s, u"#2f7d57"_s}};
    document.tasks = {{u"t1"_s, u"p1"_s, u"Fundering é"_s, "2026-05-01"_day, "2026-05-10"_day, 40,
                       TaskStatus::InProgress, TaskPriority::High, u"ctl\u0001\u001f/"_s, 0.1,
                       u"pa"_s},
                      {u"t2"_s, u"p2"_s, QString(), "2026-05-11"_day, "2026-05-11"_day, 0,
                       TaskStatus::NotStarted, TaskPriority::Normal, QString(), -3, QString()}};
    document.milestones = {{u"m1"_s, u"Klaar"_s, "2026-06-30"_day, QString()}};
    document.dependencies = {{u"d1"_s, u"t1"_s, u"t2"_s}};
    // Every print value differs from a plain setup, so a writer that dropped or mixed up any field
    // would change the text.
    document.print = {PaperSize::A3,
                      PrintOrientation::Landscape,
                      FitMode::Custom,
                      MarginSize::Small,
                      MultiPage::Manual,
                      150,
                      false,
                      5};
    return document;
}

// The fixture as the writer must produce it, byte for byte.
inline const char *const kFixtureText =
    "{\n"
    "  \"version\": 1,\n"
    "  \"project\": {\n"
    "    \"name\": \"Huis \\\"De Eik\\\"\",\n"
    "    \"company\": \"Bouw & Zn — Noord\",\n"
    "    \"projectNumber\": \"\",\n"
    "    \"address\": \"Straße 1\\tA\",\n"
    "    \"description\": \"Regel 1\\nRegel 2\\r\\n\\\\eind\",\n"
    "    \"startDate\": \"2026-05-01\",\n"
    "    \"endDate\": \"2026-06-30\",\n"
    "    \"logo\": \"\"\n"
    "  },\n"
    "  \"phases\": [\n"
    "    {\n"
    "      \"id\": \"p1\",\n"
    "      \"name\": \"Ruwbouw\",\n"
    "      \"order\": 2.5,\n"
    "      \"collapsed\": true\n"
    "    },\n"
    "    {\n"
    "      \"id\": \"p2\",\n"
    "      \"name\": \"Afbouw\",\n"
    "      \"order\": 1000000000000000000000,\n"
    "      \"collapsed\": false\n"
    "    }\n"
    "  ],\n"
    "  \"parties\": [\n"
    "    {\n"
    "      \"id\": \"pa\",\n"
    "      \"name\": \"Jan\",\n"
    "      \"company\": \"Bouw BV\",\n"
    "      \"contact\": \"Piet\",\n"
    "      \"phone\": \"06-123\",\n"
    "      \"color\": \"#2f7d57\"\n"
    "    }\n"
    "  ],\n"
    "  \"tasks\": [\n"
    "    {\n"
    "      \"id\": \"t1\",\n"
    "      \"phaseId\": \"p1\",\n"
    "      \"name\": \"Fundering é\",\n"
    "      \"startDate\": \"2026-05-01\",\n"
    "      \"endDate\": \"2026-05-10\",\n"
    "      \"progress\": 40,\n"
    "      \"status\": \"in_progress\",\n"
    "      \"priority\": \"high\",\n"
    "      \"notes\": \"ctl\\u0001\\u001f/\",\n"
    "      \"order\": 0.1,\n"
    "      \"partyId\": \"pa\"\n"
    "    },\n"
    "    {\n"
    "      \"id\": \"t2\",\n"
    "      \"phaseId\": \"p2\",\n"
    "      \"name\": \"\",\n"
    "      \"startDate\": \"2026-05-11\",\n"
    "      \"endDate\": \"2026-05-11\",\n"
    "      \"progress\": 0,\n"
    "      \"status\": \"not_started\",\n"
    "      \"priority\": \"normal\",\n"
    "      \"notes\": \"\",\n"
    "      \"order\": -3,\n"
    "      \"partyId\": \"\"\n"
    "    }\n"
    "  ],\n"
    "  \"milestones\": [\n"
    "    {\n"
    "      \"id\": \"m1\",\n"
    "      \"name\": \"Klaar\",\n"
    "      \"date\": \"2026-06-30\",\n"
    "      \"notes\": \"\"\n"
    "    }\n"
    "  ],\n"
    "  \"dependencies\": [\n"
    "    {\n"
    "      \"id\": \"d1\",\n"
    "      \"fromTaskId\": \"t1\",\n"
    "      \"toTaskId\": \"t2\"\n"
    "    }\n"
    "  ],\n"
    "  \"print\": {\n"
    "    \"paperSize\": \"A3\",\n"
    "    \"orientation\": \"landscape\",\n"
    "    \"fitMode\": \"custom\",\n"
    "    \"margins\": \"small\",\n"
    "    \"multiPage\": \"manual\",\n"
    "    \"customScale\": 150,\n"
    "    \"fullPage\": false,\n"
    "    \"horizontalPages\": 5\n"
    "  }\n"
    "}\n";

} // namespace wendra::fixture
