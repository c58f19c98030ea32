#pragma once

#include "colours.h"
#include "project.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendra {

// Every user-facing word of the application (its colours are in colours.h). The interface speaks
// Dutch only; texts are used exactly as the catalogue holds them.

// The keys of the message catalogue, named as the catalogue spells them (lower camel case);
// the two that are C++ keywords carry a trailing underscore. A key that does not exist fails
// to compile.
enum class MessageKey {
    // General words
    appName,
    planning,
    project,
    task,
    phase,
    milestone,
    milestones,
    party,
    start,
    end,
    duration,
    progress,
    status,
    priority,
    notes,
    predecessor,
    none,
    date,
    saveAction,
    cancel,
    delete_,
    close,
    edit,
    menu,
    today,
    unnamed,
    unnamedTask,
    unnamedParty,
    generalPhase,
    newProjectName,
    newTask,
    newPhase,
    newMilestone,
    deviceFile,
    saved,
    landscape,
    portrait,
    fileWrite,
    invalidProject,
    // Validation and confirmation
    nameRequired,
    projectNameRequired,
    endBeforeStart,
    progressRange,
    dateInvalid,
    phaseRequired,
    cycle,
    predecessorHint,
    deletePhase,
    // Toolbar, menus, shortcuts, header and log window
    newProject,
    open,
    save,
    saveAs,
    settings,
    parties,
    addTask,
    addPhase,
    addMilestone,
    export_,
    exportPdf,
    exportCsv,
    print,
    zoomDay,
    zoomWeek,
    zoomMonth,
    zoomQuarter,
    newTitle,
    openTitle,
    saveTitle,
    saveAsTitle,
    editTitle,
    deleteTitle,
    hideHeader,
    showHeader,
    confirmLeave,
    closeUnsaved,
    log,
    logTitle,
    logEmpty,
    logCopy,
    logCopied,
    // Planner view
    hideColumns,
    showColumns,
    collapse,
    expand,
    emptyPlan,
    todayOutside,
    // Save status and files
    unsaved,
    dirty,
    saving,
    saveFailed,
    draft,
    fileRead,
    copyFailed,
    exported,
    exportFailed,
    exportBuilding,
    autosaveWrite,
    tooLargeToReopen,
    showWholeText,
    textShortened,
    // Project settings and logo
    projectName,
    company,
    projectNumber,
    address,
    description,
    settingsTitle,
    logo,
    uploadLogo,
    replaceLogo,
    removeLogo,
    noLogo,
    logoType,
    logoSize,
    logoRead,
    logoExternal,
    // Parties and legend
    partiesTitle,
    partyName,
    contact,
    phone,
    color,
    addParty,
    partyRequired,
    partiesEmpty,
    deleteParty,
    hideLegend,
    showLegend,
    // Print, PDF and export dialog
    exportSettings,
    paper,
    orientation,
    orientationAuto,
    fit,
    fitAuto,
    fitWidth,
    fitHeight,
    fitActual,
    fitCustom,
    margin,
    marginSmall,
    marginNormal,
    marginLarge,
    splitTimeline,
    splitOff,
    splitAuto,
    splitManual,
    horizontalPages,
    fullPage,
    recommended,
    useRecommendation,
    exportPdfAction,
    scale,
    preview,
    // Sharing a file: locks, changes on disk, earlier versions
    lockedBy,
    openReadOnly,
    openCopy,
    editAnyway,
    readOnlyBar,
    readOnlyEdit,
    changedOnDisk,
    loadTheirs,
    saveMineAs,
    overwriteAnyway,
    fileGone,
    saveAgain,
    versions,
    versionsEmpty,
    versionsNoFile,
    versionTasks,
    openVersion,
    restoreVersion,
    versionRestored,
    // handouts
    handoutTitle,
    handoutEmpty,
    handoutAllParties,
    handoutFrom,
    handoutWeeks,
    handoutWholeProject,
    handoutFormat,
    handoutPdfOne,
    handoutPdfEach,
    handoutCsvEach,
    handoutIcsEach,
    handoutNoParties,
    // start-up
    oneProjectAtATime,
    // Working days: holidays, closures, the project calendar
    nieuwjaarsdag,
    goedeVrijdag,
    eerstePaasdag,
    tweedePaasdag,
    koningsdag,
    bevrijdingsdag,
    hemelvaartsdag,
    eerstePinksterdag,
    tweedePinksterdag,
    eersteKerstdag,
    tweedeKerstdag,
    calendar,
    workdays,
    publicHolidays,
    holidaysOfYear,
    closures,
    addClosure,
    closureName,
    firstDay,
    lastDay,
    closuresEmpty,
    workdayRequired,
    closureNameRequired,
    durationUnit,
    calendarDays,
    workdaysDuration,
    startsOnDayOff,
    endsOnDayOff,
    // links: successors moved along, the chain of a task, links in reversed order
    successorMoved,
    successorsMoved,
    moveSuccessors,
    showChain,
    linkConflict,
    linkConflicts,
    linkConflictTip,
    // Baseline
    baseline,
    baselineTake,
    baselineReplace,
    baselineRemove,
    baselineShow,
    baselineTakenOn,
    baselineNone,
    baselineStart,
    baselineEnd,
    slip,
    slipDays,
    baselineTip,
    // Plans from and to other programs
    importReport,
    importReportIntro,
    importNotMspdi,
    importUnsafe,
    importTooDeep,
    importBroken,
    importTooLarge,
    importNothing,
    importNotTable,
    importLinkType,
    importLag,
    importExtraPredecessor,
    importLinkDropped,
    importMissingLink,
    importExtraParty,
    importCalendar,
    importTaskCalendar,
    importCalendarDay,
    importException,
    importCost,
    importWork,
    importBadDate,
    importRow,
    importRowNoName,
    importRowBadDate,
    importHours,
    linkFinishFinish,
    linkStartStart,
    linkStartFinish,
    exportMspdi,
    openFilter,
    // Recent projects and templates
    recentProjects,
    recentEmpty,
    recentMissing,
    recentRemove,
    recentClear,
    newFromTemplate,
    saveAsTemplate,
    templateHouse,
    templateExtension,
    templateBathroom,
    templatesShipped,
    templatesOwn,
    templateCreate,
    templateRemove,
    templateRemoveConfirm,
    templateName,
    templateNameRequired,
    templateReplace,
    templateSaved,
    templateSaveFailed,
    templateRemoveFailed,
    lastKey = templateRemoveFailed
};

// The catalogue text of a key, e.g. msg(MessageKey::invalidProject).
QString msg(MessageKey key);

// The catalogue's spelling of a key ("delete" for MessageKey::delete_).
const char *messageKeyName(MessageKey key);

// The key of that spelling, for tests and tooling that hold key names as text.
std::optional<MessageKey> messageKeyNamed(QByteArrayView name);

// Every key of the catalogue, in catalogue order (for tests and tooling).
QList<const char *> messageKeys();

// Statuses and priorities in the order in which they are offered to the user.
const QList<TaskStatus> &statusOrder();
QString statusLabel(TaskStatus status);

const QList<TaskPriority> &priorityOrder();
QString priorityLabel(TaskPriority priority);

QString formatDuration(qint64 days);               // "5 d"
QString formatWorkingDuration(qint64 days);        // "8 wd"
QString projectNumberLabel(const QString &number); // "Project: SB-2026-014", "Project: —"
QString savedLabel(const QString &text);           // "Opgeslagen: ..."
// A failure message with its reason: "Het projectbestand kon niet worden opgeslagen: de schijf
// is vol."; the message alone when the reason is empty.
QString failureLabel(MessageKey message, const QString &reason);
QString pageCountLabel(int count);               // "1 pagina", "3 pagina's"
QString successorsMovedLabel(qsizetype count);   // "1 opvolger verschoven", "4 opvolgers ..."
QString linkConflictsLabel(qsizetype count);     // "1 conflict", "2 conflicten"
QString pageFooterLabel(int page, int count);    // "Planning - Pagina 2 van 5"
QString handoutFooterLabel(int page, int count); // "Planning per betrokkene - Pagina 2 van 5"
QString orientationLabel(PrintOrientation orientation); // "Liggend" / "Staand"

} // namespace wendra
