#include "mspdiformat.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wendra::mspdi {

std::optional<DateTime> parseDateTime(QStringView text)
{
    static const QRegularExpression pattern(
        u"^\\s*(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const CalendarDate date{match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                            match.capturedView(3).toInt()};
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > QDate(date.year, date.month, 1).daysInMonth())
        return std::nullopt;
    // A date without a time is that day itself, not the midnight that begins it.
    const bool midnight = match.hasCaptured(4) && match.capturedView(4).toInt() == 0 &&
                          match.capturedView(5).toInt() == 0 && match.capturedView(6).toInt() == 0;
    return DateTime{Day::fromCalendar(date), midnight};
}

Day lastDayOf(const DateTime &finish)
{
    return finish.midnight ? finish.day - 1 : finish.day;
}

std::optional<double> durationMinutes(QStringView text)
{
    static const QRegularExpression pattern(
        u"^\\s*-?P(?:(\\d+(?:\\.\\d+)?)D)?T?(?:(\\d+(?:\\.\\d+)?)H)?(?:(\\d+(?:\\.\\d+)?)M)?"
        "(?:(\\d+(?:\\.\\d+)?)S)?\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.capturedView(1).toDouble() * 24 * 60 + match.capturedView(2).toDouble() * 60 +
           match.capturedView(3).toDouble() + match.capturedView(4).toDouble() / 60;
}

} // namespace wendra::mspdi
