/*
 * Checks pure rules with data-driven Qt tests: the file-name helpers, reading the session record
 * and writing it back, and the window title built from a name and a save status. Each `_data` slot
 * fills a table whose columns the matching slot fetches by name and compares against one call.
 * `fileNameHelpers` routes each row to a helper by the text in its function column.
 * `sessionRecord` checks both what is parsed and the normalised text written for it.
 * `windowTitleRule` loads a document into an `AppState` and reads the title back.
 */
#include "persistencefixture.h"

// File names, the session record and the window title: pure rules, no files.
class TestSessionRecord : public QObject
{
    Q_OBJECT

private slots:
    // Rows for four helpers, each given the extension without its dot; the expected column holds
    // "true" or "false" for `hasContentScheme`, so every row ends in one string comparison.
    void fileNameHelpers_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension appended") << "withExtension"
                                            << "Plan"
                                            << "Plan.wdproj";
        // Matching the extension ignores case, so a name already ending in it in capitals gets
        // nothing added.
        QTest::newRow("extension in other case kept") << "withExtension"
                                                      << "Plan.WDPROJ"
                                                      << "Plan.WDPROJ";
        // Only our extension counts; a path ending in ".v2" keeps it and gets ".wdproj" after it.
        QTest::newRow("other extension gets ours") << "withExtension"
                                                   << "C:/Plannen/plan.v2"
                                                   << "C:/Plannen/plan.v2.wdproj";
        // The word alone, with no dot before it, is a name, so the extension is still appended.
        QTest::newRow("bare extension word is not an extension") << "withExtension"
                                                                 << "wdproj"
                                                                 << "wdproj.wdproj";
        // A content URI comes back untouched, even though it has no extension.
        QTest::newRow("content uri unchanged") << "withExtension"
                                               << "content://docs/42"
                                               << "content://docs/42";
        // A space becomes a hyphen and the extension is added.
        QTest::newRow("safe name joins words") << "safeFileName"
                                               << "Nieuw project"
                                               << "Nieuw-project.wdproj";
        // When no usable character is left, the name falls back to "Project".
        QTest::newRow("only forbidden characters") << "safeFileName"
                                                   << "???"
                                                   << "Project.wdproj";
        QTest::newRow("empty name") << "safeFileName"
                                    << ""
                                    << "Project.wdproj";
        // Trace: the spaces at both ends go, and ':', '/', tab, '"' and the control byte each
        // split words; a run of them gives one hyphen, and none is left at either end, so the
        // result is "Dak-fase-1-2-A".
        QTest::newRow("forbidden and control characters") << "safeFileName"
                                                          << "  Dak: fase\t1/2 \"A\"\x01 "
                                                          << "Dak-fase-1-2-A.wdproj";
        // A non-breaking space and an ideographic space count as whitespace too, and the two in a
        // row give one hyphen.
        QTest::newRow("non-breaking and wide spaces")
            << "safeFileName" << u"Villa\u00a0\u3000Zee"_s << "Villa-Zee.wdproj";
        // 300 characters are cut to 80 before the extension, so the whole name is 87 characters
        // long.
        QTest::newRow("very long name cut to a length file systems take")
            << "safeFileName" << QString(300, u'x') << QString(80, u'x') + u".wdproj"_s;
        // 79 x's, a space and "yyy" make 83 characters; the space became a hyphen, so a cut at 80
        // leaves 79 x's and a hyphen, and that trailing hyphen is dropped.
        QTest::newRow("cut drops a dangling hyphen")
            << "safeFileName" << QString(79, u'x') + u" yyy"_s << QString(79, u'x') + u".wdproj"_s;
        QTest::newRow("base name after backslash") << "baseName"
                                                   << "C:\\Plannen\\Dak.wdproj"
                                                   << "Dak.wdproj";
        QTest::newRow("base name after slash") << "baseName"
                                               << "/home/a/Dak.wdproj"
                                               << "Dak.wdproj";
        // Both kinds of separator count; the part after the last of either is kept.
        QTest::newRow("mixed separators") << "baseName"
                                          << "C:/a\\b/c.wdproj"
                                          << "c.wdproj";
        // With nothing after the last separator, the input is returned whole rather than as an
        // empty name.
        QTest::newRow("trailing separator gives the whole path") << "baseName"
                                                                 << "/home/a/"
                                                                 << "/home/a/";
        // The prefix "content:" is enough; no slashes have to follow.
        QTest::newRow("content prefix") << "hasContentScheme"
                                        << "content:x"
                                        << "true";
        QTest::newRow("content prefix is case-sensitive") << "hasContentScheme"
                                                          << "Content://x"
                                                          << "false";
        // The scheme must open the text; "content:" further along does not count.
        QTest::newRow("ordinary path") << "hasContentScheme"
                                       << "/content:/x"
                                       << "false";
    }
    void fileNameHelpers()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString actual;
        // Any function name other than the first three lands in the last branch and is treated as
        // `hasContentScheme`.
        if (function == "withExtension"_L1)
            actual = withExtension(input, u"wdproj"_s);
        else if (function == "safeFileName"_L1)
            actual = safeFileName(input, u"wdproj"_s);
        else if (function == "baseName"_L1)
            actual = baseName(input);
        else
            actual = hasContentScheme(input) ? u"true"_s : u"false"_s;
        QCOMPARE(actual, expected);
    }

    // Each row parses the text and, only when a record comes out, checks both fields and what
    // `sessionJson` writes for it.
    void sessionRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("filePath"); // empty: none
        QTest::addColumn<bool>("useAutosave");
        QTest::addColumn<QString>("written"); // what sessionJson gives for the record read
        // Escaping is doubled, once for C++ and once for JSON; the path read is C:\P\"Dak".wdproj,
        // and writing it back gives the input text byte for byte.
        QTest::newRow("file")
            << "{\"filePath\":\"C:\\\\P\\\\\\\"Dak\\\".wdproj\",\"useAutosave\":false}" << true
            << "C:\\P\\\"Dak\".wdproj" << false
            << "{\"filePath\":\"C:\\\\P\\\\\\\"Dak\\\".wdproj\",\"useAutosave\":false}";
        QTest::newRow("autosave") << "{\"filePath\":null,\"useAutosave\":true}" << true << ""
                                  << true << "{\"filePath\":null,\"useAutosave\":true}";
        // Fields in any order and with spaces are accepted; a number as path reads as no path, a
        // number as flag reads as false, and the output puts `filePath` first.
        QTest::newRow("non-text path and truthy flag")
            << "{ \"useAutosave\": 1, \"filePath\": 7 }" << true << "" << false
            << "{\"filePath\":null,\"useAutosave\":false}";
        QTest::newRow("non-ascii path written as itself")
            << "{\"filePath\":\"/home/zoë/Café.wdproj\",\"useAutosave\":false}" << true
            << u"/home/zoë/Café.wdproj"_s << false
            << u"{\"filePath\":\"/home/zoë/Café.wdproj\",\"useAutosave\":false}"_s;
        // A leading U+FEFF inside the path is kept on both reading and writing, not stripped.
        QTest::newRow("path starting with a byte order mark")
            << u"{\"filePath\":\"\uFEFFplan.wdproj\",\"useAutosave\":false}"_s << true
            << u"\uFEFFplan.wdproj"_s << false
            << u"{\"filePath\":\"\uFEFFplan.wdproj\",\"useAutosave\":false}"_s;
        // An escaped NUL makes the whole path absent, while the flag beside it is still read.
        QTest::newRow("path with a nul character is no path")
            << "{\"filePath\":\"/tmp/keep\\u0000.bak\",\"useAutosave\":true}" << true << "" << true
            << "{\"filePath\":null,\"useAutosave\":true}";
        // Text that is not a JSON object, empty text included, gives no record at all.
        QTest::newRow("not json") << "{filePath:" << false << "" << false << "";
        QTest::newRow("empty") << "" << false << "" << false << "";
    }
    void sessionRecord()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(QString, filePath);
        QFETCH(bool, useAutosave);
        QFETCH(QString, written);
        const std::optional<SessionRecord> session = parseSession(text);
        QCOMPARE(session.has_value(), present);
        if (!present)
            return;
        QCOMPARE(session->filePath.value_or(QString()), filePath);
        // Together with the line above, this tells an absent path from an empty one.
        QCOMPARE(session->filePath.has_value(), !filePath.isEmpty());
        QCOMPARE(session->useAutosave, useAutosave);
        // The normalised output is compared with `written`, which differs from the input for the
        // rows with a number path or a NUL.
        QCOMPARE(sessionJson(*session), written);
    }

    // Unsaved and Error end in a bullet, while Saving and Saved do not; an empty name is replaced
    // by a fixed placeholder.
    void windowTitleRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("unsaved") << "Dak" << SaveStatus::Unsaved << u"Wendra — Dak •"_s;
        QTest::newRow("error") << "Dak" << SaveStatus::Error << u"Wendra — Dak •"_s;
        QTest::newRow("saving") << "Dak" << SaveStatus::Saving << u"Wendra — Dak"_s;
        QTest::newRow("saved") << "Dak" << SaveStatus::Saved << u"Wendra — Dak"_s;
        QTest::newRow("no name") << "" << SaveStatus::Saved << u"Wendra — Naamloos project"_s;
        // A name of 100 characters is still kept whole.
        QTest::newRow("name of exactly the limit")
            << QString(100, u'A') << SaveStatus::Saved << u"Wendra — "_s + QString(100, u'A');
        // A name of megabytes would be refused by the window system and end the application.
        QTest::newRow("very long name cut short")
            << QString(16 * 1024 * 1024, u'A') << SaveStatus::Unsaved
            << u"Wendra — "_s + QString(99, u'A') + u"… •"_s;
        // Trace: 98 A's and two emoji of two UTF-16 units each make 102 units; keeping 99 would
        // split the first emoji's pair, so the cut falls back to 98 and the ellipsis follows.
        QTest::newRow("cut never splits a character")
            << QString(98, u'A') + u"😀😀"_s << SaveStatus::Saved
            << u"Wendra — "_s + QString(98, u'A') + u"…"_s;
    }
    void windowTitleRule()
    {
        QFETCH(QString, name);
        QFETCH(SaveStatus, status);
        QFETCH(QString, title);
        // The state is built on the process-wide event log and given the row's status directly,
        // with no file path.
        AppState state(EventLog::instance());
        state.loadDocument(namedProject(name), std::nullopt, true, status);
        QCOMPARE(windowTitle(state), title);
    }
};

// Runs without a GUI application; the .moc include supplies the Q_OBJECT code for a class declared
// in a .cpp file.
QTEST_GUILESS_MAIN(TestSessionRecord)
#include "tst_sessionrecord.moc"
