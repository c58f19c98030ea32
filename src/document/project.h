#pragma once

#include "baseline.h"
#include "day.h"
#include "projectcalendar.h"
#include "recordlist.h"

#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// The project document: plain records that mirror the .wdproj file member for member, in the
// order in which they are written. Records refer to each other only by id. The record lists are
// shared in chunks, so copying a document (an undo snapshot) is cheap, and a later edit copies
// only the chunk of records it writes to.

enum class TaskStatus { NotStarted, Planned, InProgress, Completed, Delayed };
enum class TaskPriority { Low, Normal, High, Critical };

enum class PaperSize { A4, A3, A2, A1 };
enum class PrintOrientation { Auto, Portrait, Landscape };
enum class FitMode { Auto, Width, Height, Actual, Custom };
enum class MarginSize { Small, Normal, Large };
enum class MultiPage { Off, Auto, Manual };

struct ProjectInfo
{
    QString name;
    QString company;
    QString projectNumber;
    QString address;
    QString description;
    Day startDate;
    Day endDate;
    QString logo; // empty, or a data URL of a PNG, JPEG or SVG image
    friend bool operator==(const ProjectInfo &, const ProjectInfo &) = default;
};

struct Phase
{
    QString id;
    QString name;
    double order = 0;
    bool collapsed = false;
    friend bool operator==(const Phase &, const Phase &) = default;
};

struct Party
{
    QString id;
    QString name;
    QString company;
    QString contact;
    QString phone;
    QString color; // "#rrggbb", lower case
    friend bool operator==(const Party &, const Party &) = default;
};

struct Task
{
    QString id;
    QString phaseId;
    QString name;
    Day startDate;
    Day endDate;      // not before startDate; the task occupies both days
    int progress = 0; // 0..100
    TaskStatus status = TaskStatus::NotStarted;
    TaskPriority priority = TaskPriority::Normal;
    QString notes;
    double order = 0;
    QString partyId; // empty: no party
    friend bool operator==(const Task &, const Task &) = default;
};

struct Milestone
{
    QString id;
    QString name;
    Day date;
    QString notes;
    friend bool operator==(const Milestone &, const Milestone &) = default;
};

// Finish-to-start: toTaskId is meant to start after fromTaskId ends. Nothing enforces it.
struct Dependency
{
    QString id;
    QString fromTaskId;
    QString toTaskId;
    friend bool operator==(const Dependency &, const Dependency &) = default;
};

struct PrintSettings
{
    PaperSize paperSize = PaperSize::A4;
    PrintOrientation orientation = PrintOrientation::Auto;
    FitMode fitMode = FitMode::Auto;
    MarginSize margins = MarginSize::Normal;
    MultiPage multiPage = MultiPage::Auto;
    int customScale = 100; // 25..400 percent, used with FitMode::Custom
    bool fullPage = true;
    int horizontalPages = 2; // 1..24, used with MultiPage::Manual
    friend bool operator==(const PrintSettings &, const PrintSettings &) = default;
};

struct ProjectDocument
{
    int version = 1;
    ProjectInfo project;
    RecordList<Phase> phases;
    RecordList<Party> parties;
    RecordList<Task> tasks;
    RecordList<Milestone> milestones;
    RecordList<Dependency> dependencies;
    PrintSettings print;
    // Absent in files written before working days were planned: they show only weekends.
    std::optional<ProjectCalendar> calendar;
    std::optional<Baseline> baseline;
    friend bool operator==(const ProjectDocument &, const ProjectDocument &) = default;
};

// The enumerations as the file writes them ("not_started", "A4", "landscape", ...), and back.
// fromText gives nothing for text that is not exactly one of the values.
QString toText(TaskStatus value);
QString toText(TaskPriority value);
QString toText(PaperSize value);
QString toText(PrintOrientation value);
QString toText(FitMode value);
QString toText(MarginSize value);
QString toText(MultiPage value);

std::optional<TaskStatus> taskStatusFromText(const QString &text);
std::optional<TaskPriority> taskPriorityFromText(const QString &text);
std::optional<PaperSize> paperSizeFromText(const QString &text);
std::optional<PrintOrientation> printOrientationFromText(const QString &text);
std::optional<FitMode> fitModeFromText(const QString &text);
std::optional<MarginSize> marginSizeFromText(const QString &text);
std::optional<MultiPage> multiPageFromText(const QString &text);

} // namespace wendra
