/*
 * Turns a CSV table into a project document. readCsvTable checks the size, decodes and splits the
 * text into rows and maps the header row to columns. TableImporter then decides once for the whole
 * table whether slash dates are month first. It reads each later row into a milestone or a task,
 * creating phases and parties by name as they first appear. Rows that cannot be read are skipped
 * with a line in the report, and the project's start and end become the earliest start and latest
 * end accepted.
 */
#include "csvimport.h"

#include "csvtable.h"
#include "importrules.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

using namespace csv;

// Count is not a column but the size of the Columns array these values index.
enum class Column { Name, Phase, Party, Start, End, Status, Priority, Progress, Notes, Count };

struct ColumnNames
{
    Column column;
    // Compared against header cells after columnsOf trims and lower-cases them.
    QStringList names; // lower case
};

const QList<ColumnNames> &columnNames()
{
    static const QList<ColumnNames> names{
        {Column::Name, {u"taak"_s, u"naam"_s, u"taaknaam"_s, u"task"_s, u"name"_s, u"task name"_s}},
        {Column::Phase, {u"fase"_s, u"phase"_s}},
        {Column::Party,
         {u"betrokkene"_s, u"party"_s, u"resource"_s, u"resources"_s, u"resource names"_s}},
        {Column::Start, {u"start"_s, u"begin"_s, u"startdatum"_s, u"start date"_s}},
        {Column::End,
         {u"einde"_s, u"eind"_s, u"einddatum"_s, u"finish"_s, u"end"_s, u"end date"_s,
          u"finish date"_s}},
        {Column::Status, {u"status"_s}},
        {Column::Priority, {u"prioriteit"_s, u"priority"_s}},
        {Column::Progress,
         {u"gereed"_s, u"%"_s, u"% gereed"_s, u"voortgang"_s, u"progress"_s, u"% complete"_s}},
        {Column::Notes, {u"notities"_s, u"notes"_s, u"opmerkingen"_s}},
    };
    return names;
}

using Columns = std::array<qsizetype, size_t(Column::Count)>;

std::optional<Columns> columnsOf(const QStringList &header)
{
    // -1 marks a column absent from the header; field gives an empty text for it.
    Columns columns;
    columns.fill(-1);
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = header.at(i).trimmed().toLower();
        for (const ColumnNames &known : columnNames()) {
            // When several header cells name the same column, the leftmost wins because a filled
            // slot is not overwritten. A header Task;Start;Finish gives Name 0, Start 1, End 2 and
            // -1 elsewhere.
            if (known.names.contains(name) && columns[size_t(known.column)] < 0)
                columns[size_t(known.column)] = i;
        }
    }
    // Name and Start are the only required columns; without them the first row is not a header and
    // the data is refused as not a table.
    if (columns[size_t(Column::Name)] < 0 || columns[size_t(Column::Start)] < 0)
        return std::nullopt;
    return columns;
}

// A status or priority as Wendra labels it ("In uitvoering") or writes it ("in_progress").
template<typename Value>
std::optional<Value> labelled(const QString &text, const QList<Value> &values,
                              QString (*label)(Value),
                              std::optional<Value> (*fromText)(const QString &))
{
    // The exact label is tried first, ignoring case. Only if none matches does the lowered text go
    // to the parser of written values, whose nullopt the caller replaces with a default.
    const QString value = text.trimmed();
    for (const Value candidate : values) {
        if (label(candidate).compare(value, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return fromText(value.toLower());
}

class TableImporter
{
public:
    TableImporter(const QList<Row> &rows, const Columns &columns) : m_rows(rows), m_columns(columns)
    {
        // Row 0 is the header. All start and end texts are gathered before any row is read, so
        // monthFirstTable decides the date order for the whole table, not row by row.
        QStringList dates;
        for (qsizetype i = 1; i < m_rows.size(); ++i)
            dates << field(m_rows.at(i), Column::Start) << field(m_rows.at(i), Column::End);
        m_monthFirst = monthFirstTable(dates);
    }

    ImportResult run()
    {
        for (qsizetype i = 1; i < m_rows.size(); ++i)
            readRow(m_rows.at(i));
        // Every row was refused, or there were none; the report still goes back with the refusal
        // so the user sees why.
        if (m_document.tasks.isEmpty() && m_document.milestones.isEmpty()) {
            ImportResult result = ImportResult::refused(msg(MessageKey::importNothing));
            result.report = m_report;
            return result;
        }
        // Tasks always get a phase through phaseNamed, so this happens only when the table held
        // milestones alone.
        if (m_document.phases.isEmpty())
            m_document.phases.append({newId(), msg(MessageKey::generalPhase), 1, false});
        // The first accepted row sets m_first and m_last, so both hold real values here.
        m_document.project.startDate = m_first;
        m_document.project.endDate = m_last;
        ImportResult result;
        result.document = std::move(m_document);
        result.report = std::move(m_report);
        return result;
    }

private:
    QString field(const Row &row, Column column) const
    {
        const qsizetype index = m_columns[size_t(column)];
        if (index < 0 || index >= row.fields.size())
            return {};
        // Wendra's own export puts an apostrophe before a text a spreadsheet would take for a
        // formula; the text itself is what comes back.
        const QString &value = row.fields.at(index);
        static const QString formulaStarts = u"=+-@\t\r"_s;
        // The size test keeps a lone apostrophe; the apostrophe is dropped only when a formula
        // start follows it.
        if (value.size() > 1 && value.front() == u'\'' && formulaStarts.contains(value.at(1)))
            return value.mid(1);
        return value;
    }

    void refuse(const Row &row, const QString &reason)
    {
        m_report << msg(MessageKey::importRow).arg(row.line).arg(reason);
    }

    std::optional<Day> date(const Row &row, Column column)
    {
        const QString text = field(row, column).trimmed();
        const std::optional<Day> day = parseDate(text, m_monthFirst);
        // Each unreadable date adds its own report line. readRow reads the end only when the start
        // was readable, so a row gets at most one date complaint.
        if (!day)
            refuse(row, msg(MessageKey::importRowBadDate).arg(text));
        return day;
    }

    void readRow(const Row &row)
    {
        const QString name = field(row, Column::Name).trimmed();
        if (name.isEmpty())
            return refuse(row, msg(MessageKey::importRowNoName));
        const std::optional<Day> start = date(row, Column::Start);
        // A row without an end is a one-day task.
        const bool endless = field(row, Column::End).trimmed().isEmpty();
        const std::optional<Day> givenEnd = !start    ? std::nullopt
                                            : endless ? start
                                                      : date(row, Column::End);
        if (!start || !givenEnd)
            return;
        // An end before the start is not refused: it collapses to the start, making a one-day
        // task.
        const Day end = std::max(*start, *givenEnd);
        // The first accepted row sets both bounds; later rows only widen them.
        m_first = m_document.tasks.isEmpty() && m_document.milestones.isEmpty()
                      ? *start
                      : std::min(m_first, *start);
        m_last = m_document.tasks.isEmpty() && m_document.milestones.isEmpty()
                     ? end
                     : std::max(m_last, end);
        const QString phaseName = field(row, Column::Phase).trimmed();
        const QString notes = field(row, Column::Notes);
        // The phase cell is matched, ignoring case, against the localised milestone label and the
        // English word; such rows keep only name, start and notes.
        if (phaseName.compare(msg(MessageKey::milestones), Qt::CaseInsensitive) == 0 ||
            phaseName.compare("milestones"_L1, Qt::CaseInsensitive) == 0) {
            m_document.milestones.append({newId(), name, *start, notes});
            return;
        }
        Task task;
        task.id = newId();
        task.phaseId = phaseNamed(phaseName.isEmpty() ? msg(MessageKey::generalPhase) : phaseName);
        task.name = name;
        task.startDate = *start;
        task.endDate = end;
        // Empty or unreadable progress counts as 0.
        task.progress = parseProgress(field(row, Column::Progress)).value_or(0);
        // A missing or unknown status is derived from progress and dates against today, taken once
        // when the importer was built.
        task.status =
            labelled(field(row, Column::Status), statusOrder(), statusLabel, taskStatusFromText)
                .value_or(statusFromProgress(task.progress, *start, end, m_today));
        task.priority = labelled(field(row, Column::Priority), priorityOrder(), priorityLabel,
                                 taskPriorityFromText)
                            .value_or(TaskPriority::Normal);
        task.notes = notes;
        // A counter per phase: the first task of a phase gets order 1, the next 2.
        task.order = ++m_taskOrder[task.phaseId];
        task.partyId = partyNamed(field(row, Column::Party).trimmed());
        m_document.tasks.append(task);
    }

    QString phaseNamed(const QString &name)
    {
        // operator[] inserts an empty id for a new name, so an empty id means the phase is seen
        // for the first time; names equal in every character share one phase.
        QString &id = m_phases[name];
        if (id.isEmpty()) {
            id = newId();
            // The new phase's order is its position in the list, counted from 1.
            m_document.phases.append({id, name, double(m_document.phases.size() + 1), false});
        }
        return id;
    }

    QString partyNamed(const QString &name)
    {
        if (name.isEmpty())
            return {};
        // The same first-seen scheme as phaseNamed; the colour is chosen from the number of
        // parties already made.
        QString &id = m_parties[name];
        if (id.isEmpty()) {
            id = newId();
            m_document.parties.append(
                {id, name, {}, {}, {}, importedPartyColour(m_document.parties.size())});
        }
        return id;
    }

    const QList<Row> &m_rows;
    const Columns m_columns;
    const Day m_today = Day::today();
    bool m_monthFirst = false;
    ProjectDocument m_document;
    QStringList m_report;
    Day m_first;
    Day m_last;
    QHash<QString, QString> m_phases;
    QHash<QString, QString> m_parties;
    QHash<QString, double> m_taskOrder;
};

} // namespace

ImportResult readCsvTable(QByteArrayView bytes)
{
    // The limit applies to the raw bytes, before any decoding or splitting.
    if (bytes.size() > kImportSizeLimit)
        return ImportResult::refused(msg(MessageKey::importTooLarge));
    const QList<Row> rows = splitTable(decodeTable(bytes));
    // The first row splitTable keeps is the header; it has already dropped blank lines.
    const std::optional<Columns> columns =
        rows.isEmpty() ? std::nullopt : columnsOf(rows.constFirst().fields);
    if (!columns)
        return ImportResult::refused(msg(MessageKey::importNotTable));
    return TableImporter(rows, *columns).run();
}

} // namespace wendra
