/*
 * Low-level CSV reading: decodeTable turns bytes into text, splitTable cuts the text into rows of
 * fields, and parseDate and parseProgress read cell values. The importer calls monthFirstTable
 * over all date cells before parsing any of them, so one table uses one date order. Each row keeps
 * the line it starts on so that refusals can point to it.
 */
#include "csvtable.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra::csv {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9f; its five unused bytes stay themselves.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

QChar separatorOf(QStringView firstLine)
{
    // Whichever of semicolon, tab or comma occurs most in the first line wins. A tie keeps the
    // earlier candidate, and a line with none of them gives a semicolon and a one-column table.
    // Separators inside quoted header text are counted too.
    QChar best = u';';
    qsizetype most = 0;
    for (const QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        const qsizetype count = firstLine.count(candidate);
        if (count > most) {
            most = count;
            best = candidate;
        }
    }
    return best;
}

int monthNamed(QStringView name)
{
    static const QStringList months{u"jan"_s,     u"feb"_s,     u"maa|mrt|mar"_s, u"apr"_s,
                                    u"mei|may"_s, u"jun"_s,     u"jul"_s,         u"aug"_s,
                                    u"sep"_s,     u"okt|oct"_s, u"nov"_s,         u"dec"_s};
    // Only the first three letters count, lowered, so longer month names and other cases match; an
    // unknown name gives 0, which dayOf refuses.
    const QString prefix = name.left(3).toString().toLower();
    for (qsizetype i = 0; i < months.size(); ++i) {
        if (months.at(i).split(u'|').contains(prefix))
            return int(i) + 1;
    }
    return 0;
}

std::optional<Day> dayOf(int year, int month, int day)
{
    // A two-digit year gets 2000 added, so 26 gives 2026.
    if (year < 100)
        year += 2000;
    // daysInMonth of the month's first day bounds the day, so a 31st in a 30-day month or 29
    // February outside a leap year is refused here.
    if (month < 1 || month > 12 || day < 1 || year < 1 || year > 9999 ||
        day > QDate(year, month, 1).daysInMonth())
        return std::nullopt;
    return Day::fromCalendar({year, month, day});
}

} // namespace

QString decodeTable(QByteArrayView bytes)
{
    // "Unicode text" of a spreadsheet is UTF-16 with a byte order mark.
    if (const std::optional<QStringConverter::Encoding> marked =
            QStringDecoder::encodingForData(bytes);
        marked && *marked != QStringConverter::Utf8)
        return QStringDecoder(*marked).decode(bytes);
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    // Stateless decoding of the whole input reports any invalid sequence through hasError; a
    // single error sends the whole text to the single-byte reading below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    // Each byte becomes one character: bytes 0x80 to 0x9f through the table, all others as the
    // code point of the same number.
    for (const char byte : bytes) {
        const auto unit = static_cast<unsigned char>(byte);
        text +=
            QChar(unit >= 0x80 && unit < 0xa0 ? kWindows1252High.at(unit - 0x80) : char16_t(unit));
    }
    return text;
}

QList<Row> splitTable(const QString &text)
{
    const qsizetype firstBreak = text.indexOf(u'\n');
    const QChar separator =
        separatorOf(QStringView(text).first(firstBreak < 0 ? text.size() : firstBreak));
    QList<Row> rows;
    Row row{1, {}};
    QString field;
    bool quoted = false;
    int line = 1;
    const auto endRow = [&] {
        row.fields << field;
        field.clear();
        // Rows whose fields are all blank, such as empty lines, are dropped, but the line count
        // still advances.
        const bool blank =
            std::all_of(row.fields.cbegin(), row.fields.cend(),
                        [](const QString &value) { return value.trimmed().isEmpty(); });
        if (!blank)
            rows << row;
        row = Row{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and separators,
            // carriage returns and line breaks are kept as text.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == separator) {
            row.fields << field;
            field.clear();
        } else if (c == u'\n') {
            ++line;
            endRow();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // Ends a last line that has no newline after it; after a final newline both are empty and
    // nothing more is added.
    if (!field.isEmpty() || !row.fields.isEmpty())
        endRow();
    return rows;
}

namespace {

const QRegularExpression &numericPattern()
{
    static const QRegularExpression pattern(
        u"^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{2}|\\d{4})(?:[ T].*)?$"_s);
    return pattern;
}

} // namespace

bool monthFirstTable(const QStringList &texts)
{
    // One slash date whose first number is at most 12 and whose second is above 12, say 4 and 25,
    // can only be month first, so the whole table is read that way; otherwise dates stay day
    // first.
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
        const QRegularExpressionMatch match = numericPattern().match(text.trimmed());
        return match.hasMatch() && text.contains(u'/') && match.captured(2).toInt() > 12 &&
               match.captured(1).toInt() <= 12;
    });
}

std::optional<Day> parseDate(const QString &text, bool monthFirst)
{
    static const QRegularExpression isoPattern(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"_s);
    static const QRegularExpression namedPattern(
        u"^(\\d{1,2})[-. ]+([A-Za-z]{3,})\\.?[-. ]+(\\d{2}|\\d{4})$"_s);
    // A weekday in front, as some spreadsheets write dates ("di 01-09-2026").
    static const QRegularExpression weekday(u"^[A-Za-z]{2,}\\.?,?\\s+(?=\\d)"_s);
    // The weekday is removed only when a digit follows it, so a date with a named month is left
    // whole.
    const QString value = text.trimmed().remove(weekday);
    QRegularExpressionMatch match = isoPattern.match(value);
    if (match.hasMatch())
        return dayOf(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    match = numericPattern().match(value);
    if (match.hasMatch()) {
        const int first = match.captured(1).toInt();
        const int second = match.captured(2).toInt();
        const int year = match.captured(3).toInt();
        // Only slash dates follow the table's order; dates with dashes or dots are always read day
        // first.
        if (monthFirst && value.contains(u'/'))
            return dayOf(year, first, second);
        return dayOf(year, second, first);
    }
    match = namedPattern.match(value);
    if (match.hasMatch())
        return dayOf(match.captured(3).toInt(), monthNamed(match.capturedView(2)),
                     match.captured(1).toInt());
    return std::nullopt;
}

std::optional<int> parseProgress(const QString &text)
{
    QString value = text.trimmed();
    const bool percent = value.endsWith(u'%');
    if (percent)
        value.chop(1);
    value = value.trimmed().replace(u',', u'.');
    bool ok = false;
    double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // A fraction with a decimal point and no percent sign counts as a share of one: 0,75 gives 75,
    // while 1 stays 1 and 1.0 gives 100.
    if (!percent && value.contains(u'.') && number > 0 && number <= 1)
        number *= 100;
    // Rounds half up and clamps to 0..100, so 49.5 gives 50 and 150 gives 100.
    return qBound(0, int(std::floor(number + 0.5)), 100);
}

} // namespace wendra::csv
