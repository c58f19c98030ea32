/*
 * Builds synthetic project documents for the benchmarks. generateProject draws every identifier,
 * name, date, party and link from one freshly seeded engine in a fixed order, so a given task
 * count always yields the same document. generateProjectWithCalendar starts from that document and
 * adds evenly spread closures, while relinkWithLongChain rewrites an existing document's links in
 * place. Because the draws consume the engine in sequence, adding, removing or reordering a single
 * draw changes every value generated after it.
 */
#include "projectgenerator.h"

#include "document/isodate.h"
#include "document/vocabulary.h"

#include <QStringList>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Tasks are cut into phases of this many in document order: 45 tasks give three phases, the last
// holding 5.
constexpr int kTasksPerPhase = 20;

// Fixed seed and only the engine's raw output (whose sequence the standard fixes), so every
// platform generates the same project.
class Generator
{
public:
    quint64 next() { return m_engine(); }
    // The modulo needs a bound of at least 1, and gives 0 to bound - 1.
    int below(int bound) { return int(next() % quint64(bound)); }
    // chance(25) holds when the draw is 0 to 24, so about a quarter of the time.
    bool chance(int percent) { return below(100) < percent; }

    // Two 64-bit draws become 32 zero-padded hex digits. The digit at index 12 is replaced by 4
    // and the one at index 16 by one of 8, 9, a or b chosen by low % 4, then the rest is grouped
    // 8-4-4-4-12.
    QString uuid()
    {
        const quint64 high = next();
        const quint64 low = next();
        const QString hex =
            u"%1%2"_s.arg(high, 16, 16, QLatin1Char('0')).arg(low, 16, 16, QLatin1Char('0'));
        QString id = hex.left(8) + u'-' + hex.mid(8, 4) + u"-4" + hex.mid(13, 3) + u'-' +
                     QChar(u"89ab"[low % 4]) + hex.mid(17, 3) + u'-' + hex.mid(20, 12);
        return id;
    }

private:
    // Every generated project and every benchmark input follows from this seed, so changing it
    // changes them all.
    std::mt19937_64 m_engine{20260901};
};

const char *const kPhaseNames[] = {"Voorbereiding", "Grondwerk",  "Fundering",   "Ruwbouw",
                                   "Dak",           "Gevel",      "Installatie", "Afbouw",
                                   "Afwerking",     "Buitenwerk", "Oplevering"};
const char *const kTaskNames[] = {
    "Uitzetten",       "Graven",       "Bekisting",         "Wapening",
    "Beton storten",   "Metselwerk",   "Kozijnen plaatsen", "Vloeren leggen",
    "Dakconstructie",  "Dakbedekking", "Elektra",           "Loodgieterswerk",
    "Ventilatie",      "Stucwerk",     "Tegelwerk",         "Schilderwerk",
    "Keuken plaatsen", "Sanitair",     "Bestrating",        "Eindschoonmaak"};
const char *const kCompanies[] = {"Bouwbedrijf De Vries", "Installatietechniek Noord",
                                  "Dakwerken Bakker",     "Schildersbedrijf Smit",
                                  "Grondverzet Meijer",   "Betoncentrale Friesland",
                                  "Elektro Visser",       "Stukadoorsbedrijf Mulder"};
const char *const kPeople[] = {"Jan de Boer",  "Sanne Jansen",  "Pieter Hoekstra", "Anouk Dijkstra",
                               "Ruben Postma", "Fenna de Jong", "Sjoerd Visser",   "Lotte Bos"};
const char *const kNotes[] = {"Afstemmen met de constructeur.",
                              "Materiaal twee weken vooraf bestellen; levering op de bouwplaats.",
                              "Controle door de opdrachtgever na afronding.",
                              "Let op: werkzaamheden afhankelijk van het weer.\nReservedag "
                              "ingepland."};

// N is deduced from the array, so the draw covers exactly its entries.
template<typename T, size_t N> QString pick(Generator &random, const T (&values)[N])
{
    return QString::fromUtf8(values[random.below(int(N))]);
}

} // namespace

ProjectDocument generateProject(int taskCount)
{
    // A new generator on each call restarts the sequence, which keeps repeated calls identical.
    Generator random;
    const Day projectStart = "2026-01-05"_day;

    ProjectDocument document;
    document.project = {u"Woonwijk De Horizon, %1 taken"_s.arg(taskCount),
                        u"Snelbouwen"_s,
                        u"SB-2026-%1"_s.arg(taskCount),
                        u"Stationsweg 12, Leeuwarden"_s,
                        u"Nieuwbouw van woningen in fasen.\nGegenereerd voor "
                        "metingen."_s,
                        projectStart,
                        projectStart, // until the plan's end is known
                        QString()};

    // At least 12 parties, and one per hundred tasks beyond 1 200: 10 000 tasks give 100.
    const int partyCount = std::max(12, taskCount / 100);
    for (int i = 0; i < partyCount; ++i) {
        // The phone digits are 10000000 + 0..89999998, so always eight digits, and colours repeat
        // once i passes the palette's size.
        document.parties.append({random.uuid(), pick(random, kPeople), pick(random, kCompanies),
                                 pick(random, kPeople),
                                 u"06-%1"_s.arg(10000000 + random.below(89999999)),
                                 partyColours().at(i % partyColours().size())});
    }

    // Rounds up; with zero tasks the max still makes one phase, whose task loop runs no
    // iterations.
    const int phaseCount = std::max(1, (taskCount + kTasksPerPhase - 1) / kTasksPerPhase);
    Day phaseStart = projectStart;
    Day lastEnd = projectStart;
    QString previousPhaseLastTask;
    for (int p = 0; p < phaseCount; ++p) {
        const Phase phase{random.uuid(), pick(random, kPhaseNames) + u" blok %1"_s.arg(p + 1),
                          double(p + 1), random.chance(5)};
        document.phases.append(phase);

        const int first = p * kTasksPerPhase;
        const int last = std::min(taskCount, first + kTasksPerPhase);
        Day cursor = phaseStart;
        QString previousTask;
        for (int t = first; t < last; ++t) {
            // Each task starts 0 to 3 days after the cursor and lasts 1 to 15 days, while the
            // cursor moves only 1 to 3 days, so tasks overlap: a cursor at day 0 and a draw of 2
            // give a start at day 2.
            const Day start = cursor + random.below(4);
            const Day end = start + (1 + random.below(15));
            cursor = start + (1 + random.below(3));
            lastEnd = std::max(lastEnd, end);

            Task task;
            task.id = random.uuid();
            task.phaseId = phase.id;
            task.name = pick(random, kTaskNames);
            task.startDate = start;
            task.endDate = end;
            task.status = TaskStatus(random.below(5));
            task.priority = TaskPriority(random.below(4));
            // Progress agrees with the status: 100 when completed, 0 when not started, otherwise 0
            // to 100.
            task.progress = task.status == TaskStatus::Completed    ? 100
                            : task.status == TaskStatus::NotStarted ? 0
                                                                    : random.below(101);
            if (random.chance(25))
                task.notes = pick(random, kNotes);
            // The order restarts at 1 in every phase.
            task.order = t - first + 1;
            if (random.chance(70))
                task.partyId = document.parties.at(random.below(partyCount)).id;
            document.tasks.append(task);

            // At most one link into each task: from its predecessor in the phase, or for
            // the first task of a phase sometimes from the last task of the previous one.
            const QString &from = t == first ? previousPhaseLastTask : previousTask;
            // From is empty only for the project's first task. The short-circuit skips the chance
            // draw then, which also decides the draws that follow.
            if (!from.isEmpty() && random.chance(t == first ? 50 : 60))
                document.dependencies.append({random.uuid(), from, task.id});
            previousTask = task.id;
        }
        previousPhaseLastTask = previousTask;
        // The milestone falls three days after where the phase's cursor stopped.
        document.milestones.append(
            {random.uuid(), phase.name + u" gereed"_s, cursor + 3, QString()});
        // Phases start only 2 to 6 days apart, far less than their twenty tasks span, so
        // successive phases overlap.
        phaseStart = phaseStart + (2 + random.below(5));
    }
    // The end is the latest task end, but no earlier than 30 days after the start of the phase
    // that would come next.
    document.project.endDate = std::max(lastEnd, phaseStart + 30);
    return document;
}

// With chainLength 5 the links are 0>1 to 4>5. Task 6 gets no incoming link, so the chain ends at
// task 5, and runs start again with 6>7, broken wherever t is a multiple of 20. linkCount caps
// only the second loop.
void relinkWithLongChain(ProjectDocument &document, int linkCount, int chainLength)
{
    document.dependencies = {};
    const auto link = [&document](qsizetype from, qsizetype to) {
        const QString &a = document.tasks.at(from).id;
        const QString &b = document.tasks.at(to).id;
        document.dependencies.append({a + u'>' + b, a, b});
    };
    for (qsizetype t = 1; t <= chainLength && t < document.tasks.size(); ++t)
        link(t - 1, t);
    for (qsizetype t = chainLength + 2;
         t < document.tasks.size() && document.dependencies.size() < linkCount; ++t) {
        if (t % 20 != 0)
            link(t - 1, t);
    }
}

} // namespace wendra

namespace wendra {

ProjectDocument generateProjectWithCalendar(int taskCount, int closureCount)
{
    ProjectDocument document = generateProject(taskCount);
    ProjectCalendar calendar;
    const Day first = document.project.startDate;
    // The span counts both ends and is at least 1, and multiplying it by i in 64 bits keeps large
    // projects from overflowing.
    const qint64 span = std::max<qint64>(1, document.project.endDate - first + 1);
    for (int i = 0; i < closureCount; ++i) {
        // Starts are spread evenly: a span of 100 days and 4 closures start at days 0, 25, 50 and
        // 75, ending 0, 1, 2 and 3 days later.
        const Day start = first + span * i / std::max(1, closureCount);
        calendar.closures.append({QStringLiteral("Sluiting %1").arg(i + 1), start, start + i % 7});
    }
    document.calendar = calendar;
    return document;
}

} // namespace wendra
