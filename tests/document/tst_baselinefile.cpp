/*
 * Tests how the plan's optional baseline member is read, repaired, written and round-tripped, and
 * how the slip between a planned and an actual day is worded. planText builds a one-task plan with
 * an optional baseline member appended. writtenBaseline parses that text, writes it again and cuts
 * out the baseline part so it can be compared exactly. Repair rows describe the read baseline as
 * takenOn|shown|task entries|milestone entries. initTestCase must run first: it fixes today, which
 * a missing or bad takenOn falls back to.
 */
#include "documentfixture.h"

#include "document/baselineedits.h"
#include "document/workcalendar.h"

#include <QTest>

using namespace wendra;
using namespace wendra::fixture;

namespace {

// A small plan whose baseline member is given as JSON text (single quotes), or left out.
QString planText(const char *baselineMember)
{
    // The text is left without its closing brace so that another member can be appended before it.
    QString text = json("{'version': 1, 'project': {'name': 'Plan', 'startDate': '2026-09-01', "
                        "'endDate': '2026-12-01'}, 'phases': [{'id': 'p', 'name': 'Ruwbouw'}], "
                        "'tasks': [{'id': 't1', 'phaseId': 'p', 'name': 'Graven', "
                        "'startDate': '2026-09-01', 'endDate': '2026-09-11'}]");
    // A null pointer means the member is left out entirely, which reads differently from an
    // explicit null value only in the text, not in the result.
    if (baselineMember)
        text += u", "_s + json(baselineMember);
    return text + u"}"_s;
}

// The baseline written for the text, from its member onward, or "none".
QString writtenBaseline(const QString &text)
{
    const std::optional<ProjectDocument> document = parseProject(text);
    if (!document)
        return u"unreadable"_s;
    const QString written = serializeProject(*document);
    const qsizetype at = written.indexOf(u"\"baseline\""_s);
    // chopped(3) removes the final newline, brace and newline, so this relies on the baseline
    // being the last member written; anything the writer put after it would remain in the result.
    return at < 0 ? u"none"_s : written.mid(at).chopped(3); // without the closing "\n}\n"
}

} // namespace

class TestBaselineFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test slot, so each fallback to today in any row gives kToday.
    void initTestCase() { qputenv("WENDRA_TODAY", kToday.toUtf8()); }

    // The member's names and layout are read by other programs: they are fixed to the byte.
    void writesTheMemberInItsFixedForm()
    {
        // Keys arrive out of order and one holds a quote. The expected text sorts the ids (Ab"c,
        // t1, zz, with uppercase before lowercase), indents two spaces per level and writes shown
        // even when it is false.
        const QString text = planText(
            "'baseline': {'takenOn': '2026-10-12', 'tasks': {'zz': {'start': '2026-09-03', "
            "'end': '2026-09-13'}, 't1': {'start': '2026-09-01', 'end': '2026-09-11'}, "
            "'Ab\\\"c': {'start': '2026-09-01', 'end': '2026-09-01'}}, 'milestones': {'m2': "
            "'2026-10-02', 'm1': '2026-10-01'}, 'shown': false}");
        QCOMPARE(writtenBaseline(text), json(R"("baseline": {
    'takenOn': '2026-10-12',
    'tasks': {
      'Ab\"c': {
        'start': '2026-09-01',
        'end': '2026-09-01'
      },
      't1': {
        'start': '2026-09-01',
        'end': '2026-09-11'
      },
      'zz': {
        'start': '2026-09-03',
        'end': '2026-09-13'
      }
    },
    'milestones': {
      'm1': '2026-10-01',
      'm2': '2026-10-02'
    },
    'shown': false
  })"));
    }

    void roundTripsByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is already writer output, so the test checks that reading and writing again
        // changes nothing. The baseline row keeps an entry for an id no task has.
        QTest::newRow("without a baseline")
            << serializeProject(parseProject(planText(nullptr)).value());
        QTest::newRow("with a baseline")
            << serializeProject(parseProject(planText("'baseline': {'takenOn': '2026-10-12', "
                                                      "'tasks': {'gone': {'start': '2026-09-01', "
                                                      "'end': '2026-09-02'}}}"))
                                    .value());
    }

    void roundTripsByteForByte()
    {
        QFETCH(QString, text);
        const std::optional<ProjectDocument> read = parseProject(text);
        QVERIFY(read);
        QCOMPARE(serializeProject(*read), text);
        // A baseline exists after reading exactly when the text names one.
        QCOMPARE(text.contains(u"baseline"_s), read->baseline.has_value());
    }

    // Broken baselines are repaired like the rest of the file: what can be kept stays.
    void repairsABrokenBaseline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("baseline"); // takenOn|shown|task entries|milestone entries

        const auto row = [](const char *name, const char *member, const char *expected) {
            QTest::newRow(name) << planText(member) << QString::fromUtf8(expected);
        };
        row("missing", nullptr, "none");
        row("null", "'baseline': null", "none");
        row("text", "'baseline': 'ja'", "none");
        // Null, text and a missing member give no baseline. An object, or an empty array, gives
        // one with the defaults: today for takenOn and shown true.
        row("empty object", "'baseline': {}", "2026-03-01|shown||");
        row("array stands in for an object", "'baseline': []", "2026-03-01|shown||");
        // The takenOn value is not ISO text and falls back to today, while the valid shown false
        // is still kept.
        row("takenOn not a date", "'baseline': {'takenOn': '12-10-2026', 'shown': false}",
            "2026-03-01|hidden||");
        row("shown not a boolean", "'baseline': {'takenOn': '2026-10-12', 'shown': 'nee'}",
            "2026-10-12|shown||");
        // t1 is dropped for an impossible end day, x and y for not being a full span, and m2 and
        // m3 for not being date text; gone is kept although no task has that id.
        row("invalid entries dropped, unknown ids kept",
            "'baseline': {'takenOn': '2026-10-12', 'tasks': {'t1': {'start': '2026-09-01', "
            "'end': '2026-02-30'}, 'gone': {'start': '2026-09-01', 'end': '2026-09-04'}, "
            "'x': 3, 'y': {'start': '2026-09-01'}}, 'milestones': {'m1': '2026-10-01', "
            "'m2': 'morgen', 'm3': 5}}",
            "2026-10-12|shown|gone=2026-09-01..2026-09-04|m1=2026-10-01");
        // A reversed span is clamped to one day at its start rather than dropped; takenOn is
        // absent, so it becomes today.
        row("end before start becomes the start",
            "'baseline': {'tasks': {'t1': {'start': '2026-09-05', 'end': '2026-09-01'}}}",
            "2026-03-01|shown|t1=2026-09-05..2026-09-05|");
        row("entries not objects", "'baseline': {'tasks': [1, 2], 'milestones': 'm1'}",
            "2026-03-01|shown||");
        row("a later entry of an id wins",
            "'baseline': {'tasks': {'t1': {'start': '2026-09-01', 'end': '2026-09-02'}, "
            "'t1': {'start': '2026-09-03', 'end': '2026-09-04'}}}",
            "2026-03-01|shown|t1=2026-09-03..2026-09-04|");
        // With two baseline members, only the second is used.
        row("a later member wins",
            "'baseline': {'takenOn': '2026-10-12'}, 'baseline': {'takenOn': '2026-10-13'}",
            "2026-10-13|shown||");
    }

    void repairsABrokenBaseline()
    {
        QFETCH(QString, text);
        QFETCH(QString, baseline);
        const std::optional<ProjectDocument> read = parseProject(text);
        QVERIFY(read);
        // Built in the same form as the data column: entries as key=start..end joined by ',', and
        // sections joined by '|'.
        QString described = u"none"_s;
        if (read->baseline) {
            QStringList tasks;
            for (auto it = read->baseline->tasks.cbegin(); it != read->baseline->tasks.cend(); ++it)
                tasks << it.key() + u'=' + it->start.iso() + u".." + it->end.iso();
            QStringList milestones;
            for (auto it = read->baseline->milestones.cbegin();
                 it != read->baseline->milestones.cend(); ++it)
                milestones << it.key() + u'=' + it->iso();
            described = QStringList{read->baseline->takenOn.iso(),
                                    read->baseline->shown ? u"shown"_s : u"hidden"_s,
                                    tasks.join(u','), milestones.join(u',')}
                            .join(u'|');
        }
        QCOMPARE(described, baseline);
        // What was repaired reads back unchanged.
        const QString written = serializeProject(*read);
        // Reading the repaired text once more must give the same text, so a repair is settled
        // after one pass.
        QCOMPARE(serializeProject(parseProject(written).value()), written);
    }

    // An in-memory baseline with days no date text can name (it did not come from a file)
    // loses those entries when written, rather than writing text that reads back differently.
    void repairsAnInMemoryBaseline()
    {
        ProjectDocument document = parseProject(planText(nullptr)).value();
        // takeBaseline records the plan's only task, t1, which is why t1 is expected among the
        // keys afterwards.
        takeBaseline(document, Day(-800000));
        document.baseline->tasks.insert(u"far"_s, {Day(-800000), Day(0)});
        // back runs from day 20 to day 10, so it is reversed and must be clamped, not dropped.
        document.baseline->tasks.insert(u"back"_s, {Day(20), Day(10)});
        document.baseline->milestones.insert(u"m"_s, Day(5000000));
        // Afterwards takenOn falls back to today, far and the milestone m are dropped, and back
        // becomes 20..20.
        const ProjectDocument normal = normalizeDocument(document);
        QCOMPARE(normal.baseline->takenOn.iso(), kToday);
        QCOMPARE(normal.baseline->tasks.keys(), (QStringList{u"back"_s, u"t1"_s}));
        QCOMPARE(normal.baseline->tasks.value(u"back"_s), (BaselineSpan{Day(20), Day(20)}));
        QVERIFY(normal.baseline->milestones.isEmpty());
    }

    // The slip counts as durations do: calendar days, or the working days passed when the
    // project counts in working days (weekends and observed holidays do not count).
    void slipText_data()
    {
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("workdays");
        QTest::addColumn<QString>("text");
        // Each row gives planned, actual, whether working days are counted, and the expected text;
        // an empty text means no slip is shown. Here three calendar days later gives +3 d.
        QTest::newRow("later") << u"2025-06-06"_s << u"2025-06-09"_s << false << u"+3 d"_s;
        // An earlier actual day uses U+2212, the minus sign, not a hyphen.
        QTest::newRow("earlier, real minus sign")
            << u"2025-06-09"_s << u"2025-06-06"_s << false << u"\u22123 d"_s;
        QTest::newRow("equal") << u"2025-06-06"_s << u"2025-06-06"_s << false << QString();
        // Friday to Monday passes a weekend, so only one working day is counted.
        QTest::newRow("over a weekend, working days")
            << u"2025-06-13"_s << u"2025-06-16"_s << true << u"+1 wd"_s;
        QTest::newRow("back over a weekend, working days")
            << u"2025-06-16"_s << u"2025-06-13"_s << true << u"\u22121 wd"_s;
        // Friday to Tuesday passes a weekend and the Monday holiday, which is observed by default,
        // leaving one working day.
        QTest::newRow("over Whit Monday")
            << u"2025-06-06"_s << u"2025-06-10"_s << true << u"+1 wd"_s;
        // Moving from Friday to Saturday passes no working day, so no slip is shown.
        QTest::newRow("onto a Saturday loses no working day")
            << u"2025-06-06"_s << u"2025-06-07"_s << true << QString();
    }

    void slipText()
    {
        QFETCH(QString, planned);
        QFETCH(QString, actual);
        QFETCH(bool, workdays);
        QFETCH(QString, text);
        // The default calendar counts calendar days; only the working-day rows change the unit.
        ProjectCalendar settings;
        if (workdays)
            settings.durationUnit = DurationUnit::Workdays;
        const WorkCalendar calendar(settings);
        // The signed count comes from the same calendar that slipText is given, so the unit suffix
        // matches how the distance was counted.
        QCOMPARE(wendra::slipText(calendar.distance(Day::fromIso(planned), Day::fromIso(actual)),
                                  calendar),
                 text);
    }
};

QTEST_GUILESS_MAIN(TestBaselineFile)
#include "tst_baselinefile.moc"
