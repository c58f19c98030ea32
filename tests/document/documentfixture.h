#pragma once

// What the project file tests share: a small document with its text as the writer must
// produce it, and one-line descriptions of records, so that tables can state expectations.

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace wendra::fixture {

inline const QString kToday = QStringLiteral("2026-03-01");

// JSON written with single quotes for readability; no test text holds an apostrophe.
inline QString json(const char *text)
{
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

inline bool isNewId(const QString &id)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return pattern.match(id).hasMatch();
}

// Generated ids differ on every read, so descriptions show them as "new".
inline QString idText(const QString &id)
{
    return isNewId(id) ? QStringLiteral("new") : id;
}

inline QString describe(const Phase &phase)
{
    return QStringList{idText(phase.id), phase.name, QString::number(phase.order),
                       phase.collapsed ? QStringLiteral("collapsed") : QStringLiteral("open")}
        .join(u'|');
}

inline QString describe(const Party &party)
{
    return QStringList{idText(party.id), party.name,  party.company,
                       party.contact,    party.phone, party.color}
        .join(u'|');
}

inline QString describe(const Milestone &milestone)
{
    return QStringList{idText(milestone.id), milestone.name, milestone.date, milestone.notes}.join(
        u'|');
}

inline QString describe(const Dependency &link)
{
    return idText(link.id) + u':' + link.fromTaskId + u'>' + link.toTaskId;
}

inline QString describe(const PrintSettings &print)
{
    return QStringList{toText(print.paperSize),
                       toText(print.orientation),
                       toText(print.fitMode),
                       toText(print.margins),
                       toText(print.multiPage),
                       QString::number(print.customScale),
                       print.fullPage ? QStringLiteral("full") : QStringLiteral("part"),
                       QString::number(print.horizontalPages)}
        .join(u'|');
}

template<typename Record> inline QString describeAll(const RecordList<Record> &records)
{
    QStringList lines;
    for (const Record &record : records)
        lines.append(describe(record));
    return lines.join(QStringLiteral(" / "));
}

// A small normalised document that exercises every kind of value the writer produces.
inline ProjectDocument fixtureDocument()
{
    ProjectDocument document;
    document.project = {QStringLiteral("Huis \"De Eik\""),
                        QStringLiteral("Bouw & Zn — Noord"),
                        QString(),
                        QStringLiteral("Straße 1\tA"),
                        QStringLiteral("Regel 1\nRegel 2\r\n\\eind"),
                        QStringLiteral("2026-05-01"),
                        QStringLiteral("2026-06-30"),
                        QString()};
    document.phases = {{QStringLiteral("p1"), QStringLiteral("Ruwbouw"), 2.5, true},
                       {QStringLiteral("p2"), QStringLiteral("Afbouw"), 1e21, false}};
    document.parties = {{QStringLiteral("pa"), QStringLiteral("Jan"), QStringLiteral("Bouw BV"),
                         QStringLiteral("Piet"), QStringLiteral("06-123"),
                         QStringLiteral("#2f7d57")}};
    document.tasks = {{QStringLiteral("t1"), QStringLiteral("p1"), QStringLiteral("Fundering é"),
                       QStringLiteral("2026-05-01"), QStringLiteral("2026-05-10"), 40,
                       TaskStatus::InProgress, TaskPriority::High,
                       QStringLiteral("ctl\u0001\u001f/"), 0.1, QStringLiteral("pa")},
                      {QStringLiteral("t2"), QStringLiteral("p2"), QString(),
                       QStringLiteral("2026-05-11"), QStringLiteral("2026-05-11"), 0,
                       TaskStatus::NotStarted, TaskPriority::Normal, QString(), -3, QString()}};
    document.milestones = {
        {QStringLiteral("m1"), QStringLiteral("Klaar"), QStringLiteral("2026-06-30"), QString()}};
    document.dependencies = {{QStringLiteral("d1"), QStringLiteral("t1"), QStringLiteral("t2")}};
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
