#pragma once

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
    QString path;  // absolute, with "/" separators; empty when resolving failed
    QString error; // the failure text of the step that failed
};

// The full path of one of the fixed files inside the folder.
QString appDataFilePath(const AppDataDir &dir, const char16_t *fileName);

// Resolves the per-user app-data folder and creates it with any missing parents, anew on
// every call: the host keeps nothing between commands.
AppDataDir resolveAppDataDir();

} // namespace wendra
