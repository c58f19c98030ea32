/*
 * Pins down the message catalogue and the visual vocabulary: message keys and texts, key-name
 * lookups, status and priority labels and colours, the palette, party colours, colour
 * normalization, tinting, bar colours and label formatters. expectedKeys lists every key grouped
 * by use, and the catalogue must hold exactly that set. Colours are 32-bit values with alpha in
 * the top byte, and hex turns opaque ones into the #rrggbb strings the tables use. Many rows fix
 * exact words and shades, so changing the catalogue means changing the matching row here.
 */
#include "document/vocabulary.h"

#include <QSet>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The catalogue keys by use, as the rest of the application refers to them.
// clang-format off
const char *const expectedKeys[] = {
    // general words
    "appName", "planning", "project", "task", "phase", "milestone", "milestones", "party",
    "start", "end", "duration", "progress", "status", "priority", "notes", "predecessor", "none",
    "date", "saveAction", "cancel", "delete", "close", "edit", "menu", "today", "unnamed",
    "unnamedTask", "unnamedParty", "generalPhase", "newProjectName", "newTask", "newPhase",
    "newMilestone", "deviceFile", "saved", "landscape", "portrait", "fileWrite", "invalidProject",
    // validation and confirmation
    "nameRequired", "projectNameRequired", "endBeforeStart", "progressRange", "dateInvalid",
    "phaseRequired", "cycle", "predecessorHint", "deletePhase",
    // toolbar, menus, shortcuts, header and log window
    "newProject", "open", "save", "saveAs", "settings", "parties", "addTask", "addPhase",
    "addMilestone", "export", "exportPdf", "exportCsv", "print", "zoomDay", "zoomWeek",
    "zoomMonth", "zoomQuarter", "newTitle", "openTitle", "saveTitle", "saveAsTitle", "editTitle",
    "deleteTitle", "hideHeader", "showHeader", "confirmLeave", "closeUnsaved", "log", "logTitle", "logEmpty",
    "logCopy", "logCopied",
    // planner view
    "hideColumns", "showColumns", "collapse", "expand", "emptyPlan", "todayOutside",
    // save status and files
    "unsaved", "dirty", "saving", "saveFailed", "draft", "fileRead", "copyFailed", "exported",
    "exportFailed", "exportBuilding",
    "autosaveWrite", "tooLargeToReopen", "showWholeText", "textShortened",
    // project settings and logo
    "projectName", "company", "projectNumber", "address", "description", "settingsTitle", "logo",
    "uploadLogo", "replaceLogo", "removeLogo", "noLogo", "logoType", "logoSize", "logoRead",
    "logoExternal",
    // parties and legend
    "partiesTitle", "partyName", "contact", "phone", "color", "addParty", "partyRequired",
    "partiesEmpty", "deleteParty", "hideLegend", "showLegend",
    // print, PDF and export dialog
    "exportSettings", "paper", "orientation", "orientationAuto", "fit", "fitAuto", "fitWidth",
    "fitHeight", "fitActual", "fitCustom", "margin", "marginSmall", "marginNormal", "marginLarge",
    "splitTimeline", "splitOff", "splitAuto", "splitManual", "horizontalPages", "fullPage",
    "recommended", "useRecommendation", "exportPdfAction", "scale", "preview",
    // sharing a file: locks, changes on disk, earlier versions
    "lockedBy", "openReadOnly", "openCopy", "editAnyway", "readOnlyBar", "readOnlyEdit", "changedOnDisk", "loadTheirs", "saveMineAs", "overwriteAnyway", "fileGone", "saveAgain", "versions", "versionsEmpty", "versionsNoFile", "versionTasks", "openVersion", "restoreVersion", "versionRestored",
    // handouts
    "handoutTitle", "handoutEmpty", "handoutAllParties", "handoutFrom", "handoutWeeks",
    "handoutWholeProject", "handoutFormat", "handoutPdfOne", "handoutPdfEach", "handoutCsvEach",
    "handoutIcsEach", "handoutNoParties",
    // start-up
    "oneProjectAtATime",
    // working days: holidays, closures, the project calendar
    "nieuwjaarsdag", "goedeVrijdag", "eerstePaasdag", "tweedePaasdag", "koningsdag", "bevrijdingsdag", "hemelvaartsdag", "eerstePinksterdag", "tweedePinksterdag", "eersteKerstdag", "tweedeKerstdag", "calendar", "workdays", "publicHolidays", "holidaysOfYear", "closures", "addClosure", "closureName", "firstDay", "lastDay", "closuresEmpty", "workdayRequired", "closureNameRequired", "durationUnit", "calendarDays", "workdaysDuration", "startsOnDayOff", "endsOnDayOff",
    // links
    "successorMoved", "successorsMoved", "moveSuccessors", "showChain", "linkConflict",
    "linkConflicts", "linkConflictTip",
    // baseline
    "baseline", "baselineTake", "baselineReplace", "baselineRemove", "baselineShow", "baselineTakenOn",
    "baselineNone", "baselineStart", "baselineEnd", "slip", "slipDays", "baselineTip",
    "importReport", "importReportIntro", "importNotMspdi", "importUnsafe", "importTooDeep", "importBroken", "importTooLarge", "importNothing", "importNotTable", "importLinkType", "importLag", "importExtraPredecessor", "importLinkDropped", "importMissingLink", "importExtraParty", "importCalendar", "importTaskCalendar", "importCalendarDay", "importException", "importCost", "importWork", "importBadDate", "importRow", "importRowNoName", "importRowBadDate", "importHours", "linkFinishFinish", "linkStartStart", "linkStartFinish", "exportMspdi", "openFilter",
    // recent projects and templates
    "recentProjects", "recentEmpty", "recentMissing", "recentRemove", "recentClear", "newFromTemplate", "saveAsTemplate", "templateHouse", "templateExtension", "templateBathroom", "templatesShipped", "templatesOwn", "templateCreate", "templateRemove", "templateRemoveConfirm", "templateName", "templateNameRequired", "templateReplace", "templateSaved", "templateSaveFailed", "templateRemoveFailed",
};
// clang-format on

bool inCatalogue(const char *key)
{
    // strcmp compares characters, so the check does not depend on both tables using the same
    // string literal pointers.
    const QList<const char *> keys = messageKeys();
    return std::any_of(keys.cbegin(), keys.cend(),
                       [key](const char *known) { return std::strcmp(known, key) == 0; });
}

// An opaque colour as "#rrggbb", the form the tables below list; any other as all its eight
// digits, which matches none of them.
QString hex(quint32 colour)
{
    // The top byte is alpha. For example, 0xff1f4e79 is opaque and gives #1f4e79, while 0x801f4e79
    // gives #801f4e79 with all eight digits.
    if (colour >> 24 != 0xffu)
        return u"#%1"_s.arg(colour, 8, 16, QLatin1Char('0'));
    return u"#%1"_s.arg(colour & 0xffffffu, 6, 16, QLatin1Char('0'));
}

// The default empty partyId means the task has no party assigned.
Task taskWith(TaskStatus status, const QString &partyId = {})
{
    Task task;
    task.id = u"t1"_s;
    task.status = status;
    task.partyId = partyId;
    return task;
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void catalogueHoldsExactlyTheKnownKeys()
    {
        QSet<QByteArray> expected;
        for (const char *key : expectedKeys)
            expected.insert(QByteArray(key));
        // The count catches a duplicate inside expectedKeys, which the set would otherwise absorb
        // without notice.
        QCOMPARE(expected.size(), 282);

        QSet<QByteArray> actual;
        for (const char *key : messageKeys())
            actual.insert(QByteArray(key));
        // If messageKeys held a name twice, the set would be smaller than the list.
        QCOMPARE(qsizetype(messageKeys().size()), actual.size()); // no key twice
        QCOMPARE(actual, expected);
    }

    void everyKeyHasAText()
    {
        for (const char *key : expectedKeys) {
            QVERIFY2(inCatalogue(key), key);
            // The dereference is only reached after inCatalogue passed, because QVERIFY2 returns
            // on failure. The text must not be empty and must have no leading or trailing
            // whitespace.
            const QString text = msg(*messageKeyNamed(key));
            QVERIFY2(!text.isEmpty() && text == text.trimmed(), key);
        }
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("appName") << QByteArray("appName") << "Wendra";
        QTest::newRow("unnamed") << QByteArray("unnamed") << "Naamloos project";
        QTest::newRow("unnamedParty") << QByteArray("unnamedParty") << "Naamloze betrokkene";
        QTest::newRow("deviceFile lower case") << QByteArray("deviceFile") << "bestand";
        QTest::newRow("invalidProject")
            << QByteArray("invalidProject") << "Dit bestand is geen geldig Wendra-project.";
        QTest::newRow("endBeforeStart ó")
            << QByteArray("endBeforeStart")
            << u"De einddatum kan niet v\u00f3\u00f3r de startdatum liggen."_s;
        QTest::newRow("logCopy ë") << QByteArray("logCopy") << u"Kopi\u00ebren"_s;
        QTest::newRow("saving dots") << QByteArray("saving") << "Opslaan...";
        QTest::newRow("saveAsTitle") << QByteArray("saveAsTitle") << "Opslaan als (Ctrl+Shift+S)";
        QTest::newRow("deleteTitle") << QByteArray("deleteTitle") << "Verwijderen (Delete)";
        QTest::newRow("editTitle") << QByteArray("editTitle") << "Geselecteerde regel bewerken";
        QTest::newRow("addTask") << QByteArray("addTask") << "Taak";
        QTest::newRow("hideColumns")
            << QByteArray("hideColumns") << "Status, start, einde, duur en % invouwen";
        QTest::newRow("confirmLeave")
            << QByteArray("confirmLeave")
            << "Het huidige project is nog niet als bestand opgeslagen. Niet-opgeslagen werk gaat "
               "verloren. Doorgaan?";
        QTest::newRow("copyFailed")
            << QByteArray("copyFailed")
            << "De kopie kon niet worden weggeschreven. De wijzigingen staan wel in de app.";
        QTest::newRow("logoSize") << QByteArray("logoSize")
                                  << "Het logo is te groot (maximaal 2 MB).";
        QTest::newRow("logoType") << QByteArray("logoType")
                                  << "Gebruik een PNG-, JPG- of SVG-bestand.";
        QTest::newRow("partyName") << QByteArray("partyName") << "Naam";
        QTest::newRow("phone") << QByteArray("phone") << "Telefoonnummer";
        QTest::newRow("deleteParty")
            << QByteArray("deleteParty")
            << "Deze betrokkene verwijderen? Taken blijven staan, maar zijn niet meer toegewezen.";
        QTest::newRow("splitTimeline apostrophe")
            << QByteArray("splitTimeline") << "Tijdlijn over meerdere pagina's";
        QTest::newRow("fitAuto") << QByteArray("fitAuto") << "Hele planning passend";
        QTest::newRow("exportPdfAction") << QByteArray("exportPdfAction") << "PDF exporteren";
        QTest::newRow("progress") << QByteArray("progress") << "Voortgang";
        QTest::newRow("company") << QByteArray("company") << "Bedrijf";
    }
    void texts()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, text);
        // Dereferences the lookup directly, so every key named in a row must exist.
        QCOMPARE(msg(*messageKeyNamed(key)), text);
    }

    void keyNamesRoundTrip()
    {
        // Every catalogue name must map to a key and back to the same name.
        for (const char *name : messageKeys()) {
            const std::optional<MessageKey> key = messageKeyNamed(name);
            QVERIFY2(key, name);
            QCOMPARE(QByteArray(messageKeyName(*key)), QByteArray(name));
        }
        // Enum values carrying a trailing underscore still have the plain word as their name.
        QCOMPARE(QByteArray(messageKeyName(MessageKey::delete_)), QByteArray("delete"));
        QCOMPARE(msg(MessageKey::export_), u"Exporteren"_s);
        // An unknown name gives an empty optional rather than a default key.
        QVERIFY(!messageKeyNamed("noSuchKey"));
    }

    void statuses()
    {
        const QList<TaskStatus> order{TaskStatus::NotStarted, TaskStatus::Planned,
                                      TaskStatus::InProgress, TaskStatus::Completed,
                                      TaskStatus::Delayed};
        // The statusOrder() result must equal this list exactly. The label and colour lists below
        // are indexed in the same order.
        QCOMPARE(statusOrder(), order);
        const QStringList labels{"Niet gestart", "Gepland", "In uitvoering", "Gereed", "Vertraagd"};
        const QStringList colours{"#7e93a8", "#5d87a8", "#1f4e79", "#2f7d57", "#a34545"};
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(statusLabel(order.at(i)), labels.at(i));
            QCOMPARE(hex(statusColour(order.at(i))), colours.at(i));
        }
    }

    void priorities()
    {
        const QList<TaskPriority> order{TaskPriority::Low, TaskPriority::Normal, TaskPriority::High,
                                        TaskPriority::Critical};
        // The priorityOrder() result must equal this list exactly, and the labels and colours
        // below follow the same order.
        QCOMPARE(priorityOrder(), order);
        const QStringList labels{"Laag", "Normaal", "Hoog", "Kritiek"};
        const QStringList colours{"#9aa3ad", "#5d87a8", "#d0892b", "#a34545"};
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(priorityLabel(order.at(i)), labels.at(i));
            QCOMPARE(hex(priorityColour(order.at(i))), colours.at(i));
        }
    }

    void paletteColours()
    {
        const Palette &p = palette();
        QStringList actual;
        // The palette fields are read in a fixed order, so each entry of expected belongs to the
        // field in the same position.
        for (const quint32 colour : {p.phase, p.phaseProgress, p.today, p.monthLine, p.dep, p.text,
                                     p.muted, p.milestone, p.headerBand, p.phaseRow, p.sectionRow})
            actual.append(hex(colour));
        const QStringList expected{"#8ea0b0", "#1f4e79", "#c4554e", "#c5ccd4", "#60707e", "#1c2128",
                                   "#5c6772", "#1f4e79", "#f7f8fa", "#f4f6f8", "#e8edf2"};
        QCOMPARE(actual, expected);
        // This matches the "phase bar" row of tint_data.
        QCOMPARE(hex(wendra::tint(p.phase, 0.35)), u"#b6c1cc"_s);
    }

    void partyColourList()
    {
        const QStringList expected{"#1f4e79", "#2f7d57", "#c4554e", "#d0892b",
                                   "#6b4c9a", "#0e7c86", "#b85c38", "#3d6b4f",
                                   "#8a4b6b", "#3f6f9f", "#7a6a2f", "#4a6741"};
        // The twelve colours, in the order nextPartyColour hands them out.
        QCOMPARE(partyColours(), expected);
    }

    void formatters()
    {
        // The same unit is shown for one day and for several days.
        QCOMPARE(formatDuration(5), u"5 d"_s);
        QCOMPARE(formatDuration(1), u"1 d"_s);
        QCOMPARE(projectNumberLabel(QString()), u"Project: \u2014"_s);
        QCOMPARE(projectNumberLabel(u"SB-2026-014"_s), u"Project: SB-2026-014"_s);
        QCOMPARE(savedLabel(u"plan.wdproj"_s), u"Opgeslagen: plan.wdproj"_s);
        // With a reason, the label adds ": ", the trimmed reason and a full stop. The second row
        // shows that a reason already ending in a full stop does not get a second one. Without a
        // reason, the label is the bare catalogue text.
        QCOMPARE(failureLabel(MessageKey::fileWrite, u"de schijf is vol"_s),
                 u"Het projectbestand kon niet worden opgeslagen: de schijf is vol."_s);
        QCOMPARE(failureLabel(MessageKey::autosaveWrite, u" geen toestemming. "_s),
                 u"De automatische kopie kon niet worden opgeslagen: geen toestemming."_s);
        QCOMPARE(failureLabel(MessageKey::fileWrite, QString()), msg(MessageKey::fileWrite));
        // Zero takes the plural form; only 1 takes the singular.
        QCOMPARE(pageCountLabel(0), u"0 pagina's"_s);
        QCOMPARE(pageCountLabel(1), u"1 pagina"_s);
        QCOMPARE(pageCountLabel(2), u"2 pagina's"_s);
        QCOMPARE(successorsMovedLabel(1), u"1 opvolger verschoven"_s);
        QCOMPARE(successorsMovedLabel(4), u"4 opvolgers verschoven"_s);
        QCOMPARE(linkConflictsLabel(1), u"1 conflict"_s);
        QCOMPARE(linkConflictsLabel(2), u"2 conflicten"_s);
        QCOMPARE(pageFooterLabel(2, 5), u"Planning - Pagina 2 van 5"_s);
        QCOMPARE(orientationLabel(PrintOrientation::Landscape), u"Liggend"_s);
        QCOMPARE(orientationLabel(PrintOrientation::Portrait), u"Staand"_s);
        // Auto is shown with the portrait label.
        QCOMPARE(orientationLabel(PrintOrientation::Auto), u"Staand"_s);
    }

    void normalizeColour_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // Accepted values are trimmed and lower-cased, and #rgb is expanded to #rrggbb. Anything
        // without '#' and exactly three or six hex digits returns the fallback. Blanks inside the
        // value and fullwidth digits count as invalid.
        QTest::newRow("upper case, padded") << " #1F4E79 "
                                            << "#1f4e79";
        QTest::newRow("already normal") << "#2f7d57"
                                        << "#2f7d57";
        QTest::newRow("three digits") << "#AbC"
                                      << "#aabbcc";
        QTest::newRow("five digits") << "#12345"
                                     << "fallback";
        QTest::newRow("seven digits") << "#1234567"
                                      << "fallback";
        QTest::newRow("word") << "blue"
                              << "fallback";
        QTest::newRow("empty") << ""
                               << "fallback";
        QTest::newRow("no hash") << "1f4e79"
                                 << "fallback";
        QTest::newRow("not hex") << "#12345g"
                                 << "fallback";
        QTest::newRow("hash only") << "#"
                                   << "fallback";
        QTest::newRow("inner blank") << "#1f 4e79"
                                     << "fallback";
        QTest::newRow("fullwidth digits") << u"#\uff11\uff12\uff13"_s << "fallback";
    }
    void normalizeColour()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(wendra::normalizeColour(value, u"fallback"_s), expected);
    }

    void nextPartyColour_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // Returns the first list colour not yet used, compared case-insensitively, and ignores
        // colours outside the list. Once all twelve are used, the pick follows the number of
        // entries: twelve gives the first colour, thirteen the second.
        QTest::newRow("none yet") << QStringList() << "#1f4e79";
        QTest::newRow("first taken, upper case") << QStringList{"#1F4E79"} << "#2f7d57";
        QTest::newRow("gap in the middle")
            << QStringList{"#1f4e79", "#2f7d57", "#d0892b"} << "#c4554e";
        QTest::newRow("foreign colours only") << QStringList{"#000000", "#ffffff"} << "#1f4e79";
        QStringList all = partyColours();
        QTest::newRow("all twelve") << all << "#1f4e79";
        QTest::newRow("thirteen") << (QStringList(all) << "#000000") << "#2f7d57";
    }
    void nextPartyColour()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QCOMPARE(wendra::nextPartyColour(existing), expected);
    }

    void tint_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("expected");
        // Each channel moves toward 255 by the factor and is then rounded. For example, 0 + 255 ×
        // 0.5 = 127.5 rounds up to 128 = 0x80. For the party wash, 0x1f = 31 gives 31 + 224 × 0.45
        // = 131.8, which rounds to 132 = 0x84.
        QTest::newRow("half of black rounds up") << "#000000" << 0.5 << "#808080";
        QTest::newRow("zero keeps") << "#1f4e79" << 0.0 << "#1f4e79";
        QTest::newRow("one gives white") << "#1f4e79" << 1.0 << "#ffffff";
        QTest::newRow("party wash") << "#1f4e79" << 0.45 << "#849eb5";
        QTest::newRow("phase bar") << "#8ea0b0" << 0.35 << "#b6c1cc";
    }
    void tint()
    {
        QFETCH(QString, colour);
        QFETCH(double, factor);
        QFETCH(QString, expected);
        QCOMPARE(hex(wendra::tint(colourOf(colour, 0), factor)), expected);
    }

    void barColoursWithoutParty_data()
    {
        QTest::addColumn<TaskStatus>("status");
        QTest::addColumn<QString>("wash");
        QTest::addColumn<QString>("solid");
        // Without a party, solid is the status colour, and wash fits that colour tinted by 0.55.
        // For example, 0x7e = 126 gives 126 + 129 × 0.55 = 196.95, which rounds to 197 = 0xc5.
        QTest::newRow("not started") << TaskStatus::NotStarted << "#c5ced8"
                                     << "#7e93a8";
        QTest::newRow("planned") << TaskStatus::Planned << "#b6c9d8"
                                 << "#5d87a8";
        QTest::newRow("in progress") << TaskStatus::InProgress << "#9aafc3"
                                     << "#1f4e79";
        QTest::newRow("completed") << TaskStatus::Completed << "#a1c5b3"
                                   << "#2f7d57";
        QTest::newRow("delayed") << TaskStatus::Delayed << "#d6abab"
                                 << "#a34545";
    }
    void barColoursWithoutParty()
    {
        QFETCH(TaskStatus, status);
        QFETCH(QString, wash);
        QFETCH(QString, solid);
        // A default document has no parties, so the status alone decides both colours.
        const ProjectDocument document;
        const BarColours colours = barColours(document, taskWith(status));
        QCOMPARE(hex(colours.wash), wash);
        QCOMPARE(hex(colours.solid), solid);
    }

    void barColoursWithParty()
    {
        ProjectDocument document;
        document.parties.append(Party{u"p1"_s, u"Jansen"_s, {}, {}, {}, u"#1f4e79"_s});
        document.parties.append(Party{u"p2"_s, u"Kapot"_s, {}, {}, {}, u"rood"_s});

        // A readable party colour replaces the status colour (Delayed is ignored here). The wash
        // is that colour tinted by 0.45, the same value as the "party wash" row of tint_data.
        QCOMPARE(barColours(document, taskWith(TaskStatus::Delayed, u"p1"_s)),
                 (BarColours{0xff849eb5, 0xff1f4e79}));
        // A party whose colour cannot be read falls back to the status colour, but keeps the
        // lighter wash of an assigned bar.
        const quint32 completed = 0xff2f7d57;
        QCOMPARE(barColours(document, taskWith(TaskStatus::Completed, u"p2"_s)),
                 (BarColours{wendra::tint(completed, 0.45), completed}));
        // An id that names no party (the party was deleted) counts as no party.
        QCOMPARE(barColours(document, taskWith(TaskStatus::Planned, u"gone"_s)),
                 (BarColours{0xffb6c9d8, 0xff5d87a8}));
    }
};

QTEST_APPLESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
