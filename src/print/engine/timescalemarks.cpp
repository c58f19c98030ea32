/*
 * Builds the two-line time scale of one printed page and clips date spans to the page's days.
 * headerMarks lists the page's days from sliceStart, then, depending on the header mode, calls
 * appendRuns twice: first for the upper line, then for the lower one. Each call groups consecutive
 * days that share a key into one mark and labels the mark with a width-aware function. Labels that
 * are too narrow come back empty, and empty labels are not drawn. clipToSlice works independently
 * from a range start and a day offset.
 */
#include "timescalemarks.h"

#include "printmath.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The width assumed for each label character; truncateLabel divides the mark width by it.
constexpr double mmPerLabelCharacter = 1.45;
constexpr double minDayNumberWidth = 3.1;
constexpr double minWeekLabelWidth = 7;
constexpr double minMonthNameWidth = 16;

using KeyOf = std::function<QString(Day)>;
using LabelOf = std::function<QString(Day, double width)>;

// Groups consecutive days with the same key into one mark, labelled from the run's first day.
void appendRuns(QList<HeaderMark> &marks, const QList<Day> &dates, double dayWidth, int level,
                const KeyOf &keyOf, const LabelOf &labelOf)
{
    // Every day's key is computed while scanning, so one pass covers the list. For example, with a
    // day width of 2 mm, a run over days 3 to 9 gives a mark at x 6 that is 14 mm wide.
    qsizetype first = 0;
    while (first < dates.size()) {
        const QString key = keyOf(dates.at(first));
        qsizetype next = first + 1;
        while (next < dates.size() && keyOf(dates.at(next)) == key)
            ++next;
        const double width = double(next - first) * dayWidth;
        marks.append({labelOf(dates.at(first), width), double(first) * dayWidth, width, level});
        first = next;
    }
}

QString yearKey(Day date)
{
    // The first four characters of the ISO text, for example "2026".
    return date.iso().left(4);
}

QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

LabelOf truncated(const KeyOf &label)
{
    // The lambda holds its own copy of the label function, so the returned LabelOf does not depend
    // on the argument outliving it.
    return [label](Day date, double width) { return truncateLabel(label(date), width); };
}

} // namespace

QString truncateLabel(const QString &text, double width)
{
    // For example, a 10 mm mark gives floor(10 / 1.45) = 6 characters, while 2.8 mm gives 1, which
    // is too few, so the label is empty.
    const qint64 fitting = floorQuotient(width, mmPerLabelCharacter);
    if (fitting < 2)
        return {};
    return text.size() <= fitting ? text : text.left(fitting);
}

QString shortQuarterLabel(Day date)
{
    const CalendarDate calendar = date.calendar();
    // Months 1 to 3 give quarter 1 and months 7 to 9 give quarter 3. The year is padded with zeros
    // to four digits.
    return u"Q%1 %2"_s.arg((calendar.month - 1) / 3 + 1)
        .arg(calendar.year, 4, 10, QLatin1Char('0'));
}

QList<HeaderMark> headerMarks(const PrintPage &page)
{
    QList<Day> dates;
    // The days start at sliceStart and count dayCount; rangeStart and dayStart are not used here.
    dates.reserve(page.dayCount);
    for (int i = 0; i < page.dayCount; ++i)
        dates.append(page.sliceStart + i);

    const LabelOf monthYear = truncated(monthYearLabel);
    const LabelOf quarter = truncated(shortQuarterLabel);
    const LabelOf dayOfMonth = [](Day date, double width) {
        // A day number is shown only when the mark is at least 3.1 mm wide. A shorter label is not
        // tried in its place.
        return width >= minDayNumberWidth ? QString::number(date.calendar().day) : QString();
    };
    const LabelOf weekNumber = [](Day date, double width) {
        return width >= minWeekLabelWidth ? u"W%1"_s.arg(isoWeek(date).week) : QString();
    };
    const LabelOf monthOnly = [](Day date, double width) {
        // At 16 mm or more the capitalised full month name is used; below that the abbreviation is
        // used. Both are then cut to fit the width.
        const QString text = width >= minMonthNameWidth
                                 ? capitalised(monthName(date.calendar().month))
                                 : monthAbbrevLabel(date);
        return truncateLabel(text, width);
    };

    QList<HeaderMark> marks;
    const double w = page.dayWidth;
    switch (page.headerMode) {
    case HeaderMode::Days:
        appendRuns(marks, dates, w, 0, monthKey, monthYear);
        // The day number is unique to each day, so every lower mark in day mode covers exactly one
        // day.
        appendRuns(
            marks, dates, w, 1, [](Day date) { return QString::number(date.number()); },
            dayOfMonth);
        break;
    case HeaderMode::Weeks:
        appendRuns(marks, dates, w, 0, monthKey, monthYear);
        appendRuns(marks, dates, w, 1, weekKey, weekNumber);
        break;
    case HeaderMode::Months:
        appendRuns(marks, dates, w, 0, quarterKey, quarter);
        appendRuns(marks, dates, w, 1, monthKey, monthOnly);
        break;
    case HeaderMode::Quarters:
        // A year label such as "2026" needs 5.8 mm to show whole, and it shrinks to its first two
        // characters down to about 2.9 mm.
        appendRuns(marks, dates, w, 0, yearKey, truncated(yearKey));
        appendRuns(marks, dates, w, 1, quarterKey, quarter);
        break;
    }
    return marks;
}

std::optional<DateSpan> clipToSlice(Day rangeStart, int dayStart, int dayCount, Day start, Day end)
{
    const Day first = rangeStart + dayStart;
    // The sum is taken in 64 bits so that a large dayStart plus dayCount cannot overflow an int. A
    // dayCount of 0 makes last fall before first, so nothing is ever returned for such a page.
    const Day last = rangeStart + (qint64(dayStart) + dayCount - 1);
    const Day s = std::max(start, first);
    const Day e = std::min(end, last);
    // For example, with the page on days R+10 to R+14, a span from R+12 to R+20 clips to R+12 to
    // R+14, and a span ending at R+9 gives nothing.
    if (e < s)
        return std::nullopt;
    return DateSpan{s, e};
}

} // namespace wendra
