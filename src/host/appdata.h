#pragma once

#include "host/fileio.h"

#include <QString>

namespace wendra {

// The reverse-domain name of the application; it names the app-data folder.
inline constexpr char16_t kApplicationId[] = u"nl.wendra.planner";

// When set and not empty, this environment variable names the app-data folder itself.
inline constexpr char kAppDataVariable[] = "WENDRA_APPDATA";

inline constexpr char16_t kAutosaveFileName[] = u"autosave.wdproj";
inline constexpr char16_t kSessionFileName[] = u"session.json";
inline constexpr char16_t kLogFileName[] = u"wendra.log";

struct AppDataDir
{
    QString path;      // absolute, with "/" separators; empty when resolving failed
    IoFailure failure; // of the step that failed
};

// The full path of one of the fixed files inside the folder.
QString appDataFilePath(const AppDataDir &dir, const char16_t *fileName);

// Resolves the per-user app-data folder and creates it with any missing parents, anew on
// every call: the host keeps nothing between commands. The folder itself is made private to
// the user (mode 0700): its files hold unsaved work, paths and task names.
AppDataDir resolveAppDataDir();

// Whether the file lies directly in the app-data folder, and so is the user's alone.
bool isAppDataFile(const QString &path);

// Gives the folder and its fixed files back to their owner alone (no access for the group or
// others: 0700 and 0600 as they are made now), for those that an earlier version made readable
// to others. Only what the user owns is changed, never
// through a link, and never a folder that is shared on purpose (one with the sticky bit).
void repairAppDataModes(const AppDataDir &dir);

} // namespace wendra
