#include "mspdiformat.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wendra::mspdi {

namespace {

// Reads `count` ASCII digits at `at` and moves past them; nothing when they are not there.
std::optional<int> readDigits(QStringView text, qsizetype &at, int count)
{
    if (text.size() - at < count)
        return std::nullopt;
    int value = 0;
    for (const qsizetype end = at + count; at < end; ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool readChar(QStringView text, qsizetype &at, char16_t c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

} // namespace

// "YYYY-MM-DD", then optionally "THH:MM", ":SS" and a fraction, with white space around; read
// by hand, as a plan holds two of them for each of its many thousand tasks.
std::optional<DateTime> parseDateTime(QStringView text)
{
    text = text.trimmed();
    qsizetype at = 0;
    const std::optional<int> year = readDigits(text, at, 4);
    const std::optional<int> month =
        readChar(text, at, u'-') ? readDigits(text, at, 2) : std::nullopt;
    const std::optional<int> day =
        readChar(text, at, u'-') ? readDigits(text, at, 2) : std::nullopt;
    if (!year || !month || !day)
        return std::nullopt;
    bool midnight = false;
    if (readChar(text, at, u'T')) {
        const std::optional<int> hours = readDigits(text, at, 2);
        const std::optional<int> minutes =
            readChar(text, at, u':') ? readDigits(text, at, 2) : std::nullopt;
        if (!hours || !minutes)
            return std::nullopt;
        int seconds = 0;
        if (readChar(text, at, u':')) {
            const std::optional<int> read = readDigits(text, at, 2);
            if (!read)
                return std::nullopt;
            seconds = *read;
            if (readChar(text, at, u'.')) {
                if (!readDigits(text, at, 1))
                    return std::nullopt;
                while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
                    ++at;
            }
        }
        midnight = *hours == 0 && *minutes == 0 && seconds == 0;
    }
    if (at != text.size())
        return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > QDate(date.year, date.month, 1).daysInMonth())
        return std::nullopt;
    // A date without a time is that day itself, not the midnight that begins it.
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
