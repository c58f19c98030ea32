#pragma once

#include "mspdicalendar.h"
#include "mspdiformat.h"

#include <QHash>
#include <QList>
#include <QString>

namespace wendra::mspdi {

// The parts of an exchange file that Wendra reads, as the file states them (texts, UIDs),
// before they are mapped onto a document.

struct LinkRecord
{
    QString predecessorUid;
    int type = int(LinkType::FinishStart);
    double lag = 0; // tenths of a minute, as the file counts
};

struct TaskRecord
{
    QString uid;
    QString name;
    int outlineLevel = 1;
    bool summary = false;
    bool milestone = false;
    bool isNull = false;
    QString start;
    QString finish;
    double percentComplete = 0;
    int priority = 500;
    QString notes;
    QString calendarUid;
    bool hasCost = false;
    double workMinutes = 0;
    QList<LinkRecord> links;
    QString statusText; // the value of the status field, when the file declares one
};

struct ResourceRecord
{
    QString uid;
    QString name;
    QString group;
};

struct AssignmentRecord
{
    QString taskUid;
    QString resourceUid;
};

struct CalendarRecord
{
    QString uid;
    QString name;
    bool isBase = true;
    quint8 workdays = 0; // bit n - 1 for ISO weekday n
    QList<CalendarException> exceptions;
    QStringList unkept; // exceptions that are working time, or that recur
};

struct ProjectRecord
{
    QString name;
    QString title;
    QString company;
    QString start;
    QString finish;
    QString calendarUid;
    double minutesPerDay = kMinutesPerDay;
    QList<CalendarRecord> calendars;
    QList<TaskRecord> tasks;
    QList<ResourceRecord> resources;
    QList<AssignmentRecord> assignments;
};

} // namespace wendra::mspdi
