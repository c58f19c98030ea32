/*
 * Parses a command's arguments with QCommandLineParser into a CliArgs keyed by each option's first
 * name, and writes help text from the same CliOption lists. parseCliArgs reports its own mistakes
 * on standard error and hands back an exit status instead of arguments. helpRows lays out term and
 * description pairs with every description starting at column 32 and wrapped within 80 columns;
 * optionRows turns a list of options into such rows.
 */
#include "app/cliargs.h"

#include "app/cliio.h"

#include <QCommandLineParser>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra::cli {

namespace {

// Where every description starts, and the width no line of help goes beyond.
constexpr qsizetype kDescriptionColumn = 32;
constexpr qsizetype kHelpWidth = 80;

// The words of the text, put on lines of at most `width` characters.
QStringList wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace

std::optional<QString> CliArgs::value(const QString &name) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

CliOption helpOption()
{
    return {{u"help"_s, u"h"_s}, {}, u"deze hulptekst tonen"_s};
}

QString spelledOption(const QString &name)
{
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

std::variant<CliArgs, int> parseCliArgs(const QString &command, const QList<CliOption> &options,
                                        const QStringList &args)
{
    QCommandLineParser parser;
    // Makes "-oFILE" read as -o with the value FILE, and "-hx" as -h and -x, rather than as one
    // long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const CliOption &option : options)
        parser.addOption(QCommandLineOption(option.names, option.description, option.valueName));
    // The parser takes the first element as the program name, so one is put in front of the real
    // arguments.
    const bool parsed = parser.parse(QStringList{u"wendra-cli"_s} + args);

    CliArgs result;
    for (const CliOption &option : options) {
        const QString &name = option.names.constFirst();
        // An option without a value is stored with an empty value; of a repeated option only the
        // last value is kept.
        if (parser.isSet(name)) {
            const QStringList values = parser.values(name);
            result.set(name, values.isEmpty() ? QString() : values.constLast());
        }
    }
    result.files = parser.positionalArguments();
    // Options and files are filled in before the failure is looked at, so a line holding --help is
    // answered even when it also holds an unknown option or a missing value.
    if (parsed || result.isSet(u"help"_s))
        return result;

    // Only the first unknown option is named, however many there are.
    if (!parser.unknownOptionNames().isEmpty()) {
        report(u"onbekende optie '%1' voor %2."_s.arg(
            spelledOption(parser.unknownOptionNames().constFirst()), command));
        return kUsageError;
    }
    // Every other mistake the parser knows is an option that takes a value and ends the line
    // (a value given to an option without one cannot occur: help is the only such option).
    report(u"%1 verwacht een waarde."_s.arg(args.isEmpty() ? QString() : args.constLast()));
    return kUsageError;
}

QString helpRows(const HelpRows &rows)
{
    QString text;
    for (const auto &[term, description] : rows) {
        QString line = u"  "_s + term;
        // A term longer than 30 characters with its indent would leave fewer than two spaces
        // before column 32, so it gets a line of its own and its description starts on the next
        // line.
        if (line.size() + 2 > kDescriptionColumn) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        for (const QString &part : wrapped(description, kHelpWidth - kDescriptionColumn)) {
            // The first part follows the term padded to column 32; every later part follows 32
            // spaces, since line is cleared. Each part is at most 48 characters, except a single
            // longer word.
            text += line.leftJustified(kDescriptionColumn) + part + QLatin1Char('\n');
            line.clear();
        }
    }
    return text;
}

QString optionRows(const QList<CliOption> &options)
{
    HelpRows rows;
    for (const CliOption &option : options) {
        QStringList names = option.names;
        // Puts one-letter names first and keeps the others in their order, so {"output", "o"} is
        // shown as "-o, --output".
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.size() == 1 && b.size() != 1;
        });
        QStringList spelled;
        for (const QString &name : std::as_const(names))
            spelled << spelledOption(name);
        QString term = spelled.join(u", "_s);
        if (!option.valueName.isEmpty())
            term += QLatin1Char(' ') + option.valueName;
        rows.append({term, option.description});
    }
    return helpRows(rows);
}

} // namespace wendra::cli
