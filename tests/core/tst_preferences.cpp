/*
 * Checks how stored preferences map to the five boolean accessors of Preferences and to the
 * folded-band flags of the view state. initTestCase hands a temporary folder to useScratchSettings
 * before any case runs, and init empties QSettings before each case, so a case sees only what it
 * wrote itself. The helpers get and set turn a stored key into the matching accessor, which lets
 * data-driven rows name a preference by its key. Read tests seed the store and then build a fresh
 * Preferences or AppState. Write tests toggle a value through the object and then inspect the raw
 * QSettings and the file bytes.
 */
#include "appstatefixtures.h"

#include "core/preferences.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace wendra;
using namespace wendra::appstatetest;

namespace {

// The five preferences by their stored key, read and written through the typed accessors.
bool get(const Preferences &preferences, const QString &key)
{
    // Any key outside the first four, including a misspelled one, falls through to
    // movesSuccessors.
    if (key == "wd-columns"_L1)
        return preferences.columnsCollapsed();
    if (key == "wd-header"_L1)
        return preferences.headerCollapsed();
    if (key == "wd-legend"_L1)
        return preferences.legendCollapsed();
    if (key == "wd-chain"_L1)
        return preferences.showsChain();
    return preferences.movesSuccessors();
}

void set(Preferences &preferences, const QString &key, bool value)
{
    // Same fallback as get: an unknown key ends in setMovesSuccessors.
    if (key == "wd-columns"_L1)
        preferences.setColumnsCollapsed(value);
    else if (key == "wd-header"_L1)
        preferences.setHeaderCollapsed(value);
    else if (key == "wd-legend"_L1)
        preferences.setLegendCollapsed(value);
    else if (key == "wd-chain"_L1)
        preferences.setShowsChain(value);
    else
        preferences.setMovesSuccessors(value);
}

// wd-follow has no branch of its own in get or set and reaches movesSuccessors only by falling
// through.
const QStringList allKeys{u"wd-columns"_s, u"wd-header"_s, u"wd-legend"_s, u"wd-chain"_s,
                          u"wd-follow"_s};

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failing QVERIFY in initTestCase makes QTest skip every case, so no test runs without
        // the temporary folder.
        QVERIFY(m_scratch.isValid());
        useScratchSettings(m_scratch, u"tst_preferences"_s);
    }
    // Clearing before each case, not after, means a case that failed midway still leaves no keys
    // for the next one.
    void init() { QSettings().clear(); }

    void defaults()
    {
        const Preferences preferences;
        // Only wd-chain starts true; the other four default to false when nothing is stored.
        for (const QString &key : allKeys)
            QCOMPARE(get(preferences, key), key == "wd-chain"_L1);
    }

    // The two toggles read only their own key, and only "on" and "off"; any other value is the
    // default.
    void read_data()
    {
        // Only the exact texts count: for wd-chain anything but "off" reads true, for wd-follow
        // anything but "on" reads false, and a leading space makes a text count as other text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("value");
        QTest::newRow("chain off") << u"wd-chain"_s << QVariant(u"off"_s) << false;
        QTest::newRow("chain on") << u"wd-chain"_s << QVariant(u"on"_s) << true;
        QTest::newRow("chain other text") << u"wd-chain"_s << QVariant(u"no"_s) << true;
        QTest::newRow("follow on") << u"wd-follow"_s << QVariant(u"on"_s) << true;
        QTest::newRow("follow off") << u"wd-follow"_s << QVariant(u"off"_s) << false;
        QTest::newRow("follow other text") << u"wd-follow"_s << QVariant(u"yes"_s) << false;
        QTest::newRow("follow padded") << u"wd-follow"_s << QVariant(u" on"_s) << false;
    }
    void read()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, value);
        QSettings().setValue(key, stored);
        const Preferences preferences;
        // Checking all five keys shows a stored value reaches only its own accessor; for example,
        // "off" under wd-chain makes showsChain false, while the three collapsed flags and
        // movesSuccessors stay false.
        for (const QString &other : allKeys)
            QCOMPARE(get(preferences, other), other == key ? value : other == "wd-chain"_L1);
    }

    // What a toggle writes is exactly the text the next run reads, under the key it reads.
    void write_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("chain off") << u"wd-chain"_s << false << u"off"_s;
        QTest::newRow("chain on") << u"wd-chain"_s << true << u"on"_s;
        QTest::newRow("follow on") << u"wd-follow"_s << true << u"on"_s;
        QTest::newRow("follow off") << u"wd-follow"_s << false << u"off"_s;
    }
    void write()
    {
        QFETCH(QString, key);
        QFETCH(bool, value);
        QFETCH(QString, stored);
        {
            // Setting the opposite value first forces a real change, so the write cannot be
            // skipped as a no-op on an empty store.
            Preferences preferences;
            set(preferences, key, !value);
            set(preferences, key, value);
            QCOMPARE(get(preferences, key), value);
        }
        // Read only after the inner Preferences has gone out of scope, so the check sees the store
        // as the next start would.
        const QSettings settings;
        // Exactly one key: toggling one preference must not also write the defaults of the others.
        QCOMPARE(settings.allKeys(), QStringList{key});
        QCOMPARE(settings.value(key), QVariant(stored));
        // A second, fresh Preferences reads the store as the next start would and must get back
        // the written value.
        QCOMPARE(get(Preferences(), key), value);
    }

    // The view state reads the folded bands once, when it is created, and keeps them there.
    void preferencesReadAtStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<bool>("collapsed");
        // Each band key gets a missing, a hidden and a shown row; only the exact text "hidden"
        // folds a band, while other case, padding or a stored bool all read as unfolded.
        for (const QString &key : {u"wd-columns"_s, u"wd-header"_s, u"wd-legend"_s}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s missing", k.data()) << key << QVariant() << false;
            QTest::addRow("%s hidden", k.data()) << key << QVariant(u"hidden"_s) << true;
            QTest::addRow("%s shown", k.data()) << key << QVariant(u"shown"_s) << false;
        }
        QTest::newRow("other text") << u"wd-columns"_s << QVariant(u"yes"_s) << false;
        QTest::newRow("other case") << u"wd-header"_s << QVariant(u"HIDDEN"_s) << false;
        QTest::newRow("padded") << u"wd-legend"_s << QVariant(u" hidden"_s) << false;
        QTest::newRow("not text") << u"wd-legend"_s << QVariant(true) << false;
    }
    void preferencesReadAtStart()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, collapsed);
        // An invalid QVariant means the key is left absent, which tests the missing-key default
        // instead of an empty stored value.
        if (stored.isValid())
            QSettings().setValue(key, stored);
        EventLog log(false);
        AppState state(log);
        // AppState reads the bands when it is built; only the band whose key was seeded may be
        // folded, e.g. wd-header with "hidden" gives false, true, false.
        QCOMPARE(state.view().columnsCollapsed(), key == u"wd-columns"_s && collapsed);
        QCOMPARE(state.view().headerCollapsed(), key == u"wd-header"_s && collapsed);
        QCOMPARE(state.view().legendCollapsed(), key == u"wd-legend"_s && collapsed);
    }

    void preferenceSetters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QString>("stored");
        for (const QString &key : {u"wd-columns"_s, u"wd-header"_s, u"wd-legend"_s}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s folded", k.data()) << key << true << u"hidden"_s;
            QTest::addRow("%s unfolded", k.data()) << key << false << u"shown"_s;
        }
    }
    void preferenceSetters()
    {
        QFETCH(QString, key);
        QFETCH(bool, collapsed);
        QFETCH(QString, stored);
        EventLog log(false);
        AppState state(log);
        // The recorder is attached before the setters run, so any notification they emitted would
        // show up in calls.
        Recorder recorder(state);
        const auto set = [&](AppState &target, bool value) {
            if (key == u"wd-columns"_s)
                target.view().setColumnsCollapsed(value);
            else if (key == u"wd-header"_s)
                target.view().setHeaderCollapsed(value);
            else
                target.view().setLegendCollapsed(value);
        };
        set(state, !collapsed);
        set(state, collapsed);
        // The setters store "hidden" or "shown", the same texts preferencesReadAtStart accepts.
        QCOMPARE(QSettings().value(key).toString(), stored);
        QVERIFY2(recorder.calls.isEmpty(), "the setters leave notifying to refresh");

        // A second AppState reads the store afresh; index picks the one band that must follow the
        // written value, and the other two must be false.
        AppState nextRun(log);
        const ViewState &next = nextRun.view();
        const bool flags[] = {next.columnsCollapsed(), next.headerCollapsed(),
                              next.legendCollapsed()};
        const int index = key == u"wd-columns"_s ? 0 : key == u"wd-header"_s ? 1 : 2;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(flags[i], i == index && collapsed);
    }

    // The store on disk keeps the same bytes as it always did: an INI section of plain texts.
    void storedFile()
    {
        {
            // Only two preferences change, and the expected text lists wd-chain before wd-columns
            // although columns was set first; untouched preferences are not written at all.
            Preferences preferences;
            preferences.setColumnsCollapsed(true);
            preferences.setShowsChain(false);
        }
        QFile file(QSettings().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exact bytes pin a plain INI layout: one General section with on/off and hidden/shown
        // texts, no quoting and no type markers.
        QCOMPARE(file.readAll(), "[General]\nwd-chain=off\nwd-columns=hidden\n"_ba);
    }

private:
    // Lives as long as the test object; QTemporaryDir removes the folder when it is destroyed.
    QTemporaryDir m_scratch;
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
