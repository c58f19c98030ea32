/*
 * Checks a chunked, copy-on-write record list against QList as the reference. Each row of the
 * first test pairs a list size near a chunk boundary with one Edit, and the test applies that edit
 * to both a RecordList and a QList. The two results must then match, and a copy taken before the
 * edit must stay as it was. A second test counts shared chunks after a single write, to show that
 * only the written record's chunk is detached. A third test checks value() on indices outside the
 * list.
 */
#include "document/recordlist.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// Minimal element type; the defaulted equality lets QCOMPARE compare whole lists of records,
// element by element.
struct Record
{
    int id = 0;
    QString name;
    friend bool operator==(const Record &, const Record &) = default;
};

using Records = RecordList<Record>;
// The sizes and indices below are set relative to this value, so rows land just before, on and
// just after chunk boundaries.
constexpr qsizetype chunk = Records::chunkSize;

// Id equals index and name is "r" plus the index, e.g. numbered(3) gives ids 0, 1, 2 named r0, r1,
// r2. Later tests predict names and id sums from this.
QList<Record> numbered(qsizetype count)
{
    QList<Record> records;
    for (qsizetype i = 0; i < count; ++i)
        records.append({int(i), u"r%1"_s.arg(i)});
    return records;
}

// Flattens a record list through its iterators, so it can be compared with the reference QList.
QList<Record> contents(const Records &list)
{
    return QList<Record>(list.begin(), list.end());
}

// One edit applied the same way to a record list and to a plain list, which serves as the
// reference for what the result must be.
struct Edit
{
    std::function<void(Records &)> onRecords;
    std::function<void(QList<Record> &)> onList;
};

// Wraps one generic lambda twice, so the same edit is compiled once for each list type. The lambda
// is captured by copy, so each std::function holds its own copy.
Edit both(const auto &edit)
{
    return {[edit](Records &list) { edit(list); }, [edit](QList<Record> &list) { edit(list); }};
}

} // namespace

class TestRecordList : public QObject
{
    Q_OBJECT
private slots:
    // Every edit at the chunk edges gives what a plain list gives, and leaves a copy taken
    // before it exactly as it was.
    void editsMatchAPlainList_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<Edit>("edit");
        const Record added{-1, u"nieuw"_s};
        // The sizes are one record, one short of a chunk, exactly a chunk, one over, and several
        // full chunks plus a partial one.
        for (const qsizetype size : {qsizetype(1), chunk - 1, chunk, chunk + 1, 3 * chunk + 5}) {
            const auto row = [size](const char *name) -> QTestData & {
                return QTest::addRow("%s, %lld records", name, qlonglong(size));
            };
            row("append") << size << both([added](auto &l) { l.append(added); });
            row("insert at the front") << size << both([added](auto &l) { l.insert(0, added); });
            // std::min keeps the index valid for short lists. When size is below a chunk, the
            // index equals size, so the insert is really an append.
            row("insert at a chunk edge")
                << size << both([added, size](auto &l) { l.insert(std::min(chunk, size), added); });
            row("remove the first") << size << both([](auto &l) { l.removeAt(0); });
            row("remove the last") << size << both([](auto &l) { l.removeLast(); });
            // Below a chunk this removes the last record, e.g. index 0 for size 1. Otherwise it
            // removes index chunk - 1, the last record of the first chunk.
            row("remove at a chunk edge")
                << size << both([size](auto &l) { l.removeAt(std::min(chunk, size) - 1); });
            // Because ids equal indices, this drops indices 0, 3, 6 and so on, so removals fall in
            // every chunk.
            row("remove every third")
                << size
                << both([](auto &l) { l.removeIf([](const Record &r) { return r.id % 3 == 0; }); });
            row("remove all") << size << both([](auto &l) {
                l.removeIf([](const Record &) { return true; });
            });
            row("erase the tail") << size << both([](auto &l) {
                l.erase(l.cbegin() + l.size() / 2, l.cend());
            });
            // For size 1 both move rows are move(0, 0), which must leave the list unchanged.
            row("move the last to the front")
                << size << both([](auto &l) { l.move(l.size() - 1, 0); });
            row("move the first to the end")
                << size << both([](auto &l) { l.move(0, l.size() - 1); });
            row("write the last") << size << both([](auto &l) { l.last().name = u"x"_s; });
            row("sort backwards") << size << both([](auto &l) {
                std::sort(l.begin(), l.end(),
                          [](const Record &a, const Record &b) { return a.id > b.id; });
            });
            row("clear") << size << both([](auto &l) { l.clear(); });
        }
    }
    void editsMatchAPlainList()
    {
        QFETCH(qsizetype, size);
        QFETCH(Edit, edit);
        QList<Record> expected = numbered(size);
        // The record list is built from the same records as the reference before either one is
        // edited.
        Records list(expected);
        // This copy shares storage with list until the edit. Comparing it with a fresh numbered
        // list at the end shows the edit did not write through shared chunks.
        const Records before = list;
        edit.onList(expected);
        edit.onRecords(list);
        QCOMPARE(contents(list), expected);
        QCOMPARE(list.size(), expected.size());
        // This checks the record list's own operator== as well as the element-wise comparison
        // above.
        QCOMPARE(list == Records(expected), true);
        QCOMPARE(contents(before), numbered(size));
        // A list that was edited after more records were appended stays consistent.
        list.append({999, u"achteraan"_s});
        expected.append({999, u"achteraan"_s});
        QCOMPARE(contents(list), expected);
    }

    // Writing one record copies only the chunk it lives in; reading copies nothing.
    void writesCopyOneChunk_data()
    {
        QTest::addColumn<qsizetype>("index");
        QTest::newRow("first") << qsizetype(0);
        QTest::newRow("chunk edge") << chunk;
        QTest::newRow("last") << 10 * chunk - 1;
    }
    void writesCopyOneChunk()
    {
        QFETCH(qsizetype, index);
        // Ten full chunks, so one write can leave exactly nine of them shared.
        const Records original(numbered(10 * chunk));
        Records copy = original;
        QVERIFY(copy.isSharedWith(original));
        // Iterating through std::as_const must not detach. The id sum 0 + 1 + ... + (n-1) =
        // n(n-1)/2 shows every record was visited, and sharing is checked again afterwards.
        qsizetype total = 0;
        for (const Record &record : std::as_const(copy))
            total += record.id;
        QCOMPARE(total, 10 * chunk * (10 * chunk - 1) / 2);
        QVERIFY(copy.isSharedWith(original));

        // Non-const operator[] detaches. Nine of the ten chunks stay shared for every index row,
        // so only the chunk holding the written record was copied.
        copy[index].name = u"gewijzigd"_s;
        QCOMPARE(copy.sharedChunks(original), qsizetype(9));
        QVERIFY(!copy.isSharedWith(original));
        QCOMPARE(original.at(index).name, u"r%1"_s.arg(index));
        QCOMPARE(copy.at(index).name, u"gewijzigd"_s);
        QVERIFY(copy != original);
        // Writing the old name back makes the lists equal again, although one chunk is no longer
        // shared. So equality looks at contents, not only at shared storage.
        copy[index].name = u"r%1"_s.arg(index);
        QVERIFY(copy == original);
    }

    // value() returns a default Record past the end, for a negative index and on an empty list.
    void valueOutOfRange()
    {
        const Records list(numbered(3));
        QCOMPARE(list.value(2).name, u"r2"_s);
        QCOMPARE(list.value(3), Record());
        QCOMPARE(list.value(-1), Record());
        QCOMPARE(Records().value(0), Record());
    }
};

QTEST_GUILESS_MAIN(TestRecordList)
#include "tst_recordlist.moc"
