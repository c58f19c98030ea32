/*
 * Converts each enumeration of the document to the text the file stores, and back, through one
 * table of texts per enumeration. Writing looks up the text at the value's underlying integer.
 * Reading scans the same table for an exact match and turns the matching position back into the
 * enum. Each pair of functions therefore round-trips only while a table and its enum keep the same
 * order.
 */
#include "project.h"

#include <array>
#include <span>

namespace wendra {

namespace {

// Each table lists every value of its enumeration in declaration order, so the enum's
// underlying value is its index.
constexpr std::array kTaskStatusTexts = {"not_started", "planned", "in_progress", "completed",
                                         "delayed"};
constexpr std::array kTaskPriorityTexts = {"low", "normal", "high", "critical"};
constexpr std::array kPaperSizeTexts = {"A4", "A3", "A2", "A1"};
constexpr std::array kOrientationTexts = {"auto", "portrait", "landscape"};
constexpr std::array kFitModeTexts = {"auto", "width", "height", "actual", "custom"};
constexpr std::array kMarginTexts = {"small", "normal", "large"};
constexpr std::array kMultiPageTexts = {"off", "auto", "manual"};

// The caller passes the enum's underlying integer as the index, so this returns the Latin-1 text
// stored at that position of the table.
QString textOf(std::span<const char *const> texts, size_t index)
{
    return QString::fromLatin1(texts[index]);
}

// This is a linear scan in which the first match wins. The comparison is exact and case-sensitive,
// so "a4" or "A4 " gives nothing.
template<typename Enum>
std::optional<Enum> valueOf(std::span<const char *const> texts, const QString &text)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        if (text == QLatin1StringView(texts[i]))
            return Enum(i);
    }
    return std::nullopt;
}

} // namespace

// For example, TaskStatus::InProgress has underlying value 2, so it reads the third entry,
// "in_progress".
QString toText(TaskStatus value)
{
    return textOf(kTaskStatusTexts, size_t(value));
}
QString toText(TaskPriority value)
{
    return textOf(kTaskPriorityTexts, size_t(value));
}
QString toText(PaperSize value)
{
    return textOf(kPaperSizeTexts, size_t(value));
}
QString toText(PrintOrientation value)
{
    return textOf(kOrientationTexts, size_t(value));
}
QString toText(FitMode value)
{
    return textOf(kFitModeTexts, size_t(value));
}
QString toText(MarginSize value)
{
    return textOf(kMarginTexts, size_t(value));
}
QString toText(MultiPage value)
{
    return textOf(kMultiPageTexts, size_t(value));
}

// The reading functions only name the enum type for valueOf. For example, "completed" is found at
// index 3 and becomes TaskStatus::Completed.
std::optional<TaskStatus> taskStatusFromText(const QString &text)
{
    return valueOf<TaskStatus>(kTaskStatusTexts, text);
}
std::optional<TaskPriority> taskPriorityFromText(const QString &text)
{
    return valueOf<TaskPriority>(kTaskPriorityTexts, text);
}
std::optional<PaperSize> paperSizeFromText(const QString &text)
{
    return valueOf<PaperSize>(kPaperSizeTexts, text);
}
std::optional<PrintOrientation> printOrientationFromText(const QString &text)
{
    return valueOf<PrintOrientation>(kOrientationTexts, text);
}
std::optional<FitMode> fitModeFromText(const QString &text)
{
    return valueOf<FitMode>(kFitModeTexts, text);
}
std::optional<MarginSize> marginSizeFromText(const QString &text)
{
    return valueOf<MarginSize>(kMarginTexts, text);
}
std::optional<MultiPage> multiPageFromText(const QString &text)
{
    return valueOf<MultiPage>(kMultiPageTexts, text);
}

} // namespace wendra
