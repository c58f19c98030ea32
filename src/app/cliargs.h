#pragma once

// The arguments of a wendra-cli command as getopt users expect them: options before, between
// or after the files, "--" to end the options, "--output FILE", "--output=FILE", "-o FILE" and
// "-oFILE" alike, the last of a repeated option counting. The same option list writes the
// command's help, so the two cannot drift apart.

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace wendra::cli {

struct CliOption
{
    QStringList names;   // a one-letter name is written "-o", a longer one "--output"
    QString valueName;   // empty for an option without a value
    QString description; // for the help text; may hold line breaks
};

class CliArgs
{
public:
    QStringList files; // the arguments that are no option, in order

    bool isSet(const QString &name) const { return m_values.count(name) > 0; }
    // The last value given for the option (by its first name), if any.
    std::optional<QString> value(const QString &name) const;
    // The options given, by their first names, each with its last value.
    const std::map<QString, QString> &values() const { return m_values; }
    void set(const QString &name, const QString &value) { m_values[name] = value; }

private:
    std::map<QString, QString> m_values;
};

// The help option every command takes.
CliOption helpOption();

// "-o" or "--output": the option's name as it is written on the command line.
QString spelledOption(const QString &name);

// The arguments parsed for the command, or the exit status after a message on standard
// error. A request for help wins over any other mistake on the line.
std::variant<CliArgs, int> parseCliArgs(const QString &command, const QList<CliOption> &options,
                                        const QStringList &args);

// Rows of a help text: a term and its description, the descriptions of all rows starting in
// one column and wrapped to stay within 80 columns.
using HelpRows = QList<std::pair<QString, QString>>;
QString helpRows(const HelpRows &rows);
// The rows of the options: "-o, --output UITVOER" and its description.
QString optionRows(const QList<CliOption> &options);

} // namespace wendra::cli
