#include "host/appdata.h"

#include "host/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

#ifdef Q_OS_WIN
#include <shlobj.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The per-user folder that roams with the user's profile; Qt's generic data location is the
// local one on Windows.
QString userDataBase()
{
#ifdef Q_OS_WIN
    PWSTR raw = nullptr;
    QString base;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &raw)))
        base = QDir::fromNativeSeparators(QString::fromWCharArray(raw));
    ::CoTaskMemFree(raw);
    return base;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString locateAppDataDir()
{
    const QString override = qEnvironmentVariable(kAppDataVariable);
    if (!override.isEmpty())
        return override;
    const QString base = userDataBase();
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + QString::fromUtf16(kApplicationId);
}

} // namespace

QString appDataFilePath(const AppDataDir &dir, const char16_t *fileName)
{
    return dir.path + QLatin1Char('/') + QString::fromUtf16(fileName);
}

AppDataDir resolveAppDataDir()
{
    const QString located = locateAppDataDir();
    if (located.isEmpty())
        return {{},
                IoFailure::described(u"de map voor toepassingsgegevens kon niet worden bepaald"_s)};
    const QString path = QDir::cleanPath(QFileInfo(located).absoluteFilePath());

    const std::filesystem::path folder = toFsPath(path);
    std::error_code error;
    if (folder.has_parent_path())
        std::filesystem::create_directories(folder.parent_path(), error);
#ifndef Q_OS_WIN
    // Created private at once, so that it is never open to others for a moment.
    if (!error && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {{}, IoFailure::lastCall()};
#endif
    if (!error)
        std::filesystem::create_directories(folder, error);
    if (error)
        return {{}, IoFailure::fromCode(error)};
    return {path, {}};
}

bool isAppDataFile(const QString &path)
{
    const QString located = locateAppDataDir();
    if (located.isEmpty())
        return false;
    const QFileInfo file(path);
    return QDir::cleanPath(file.absolutePath()) ==
           QDir::cleanPath(QFileInfo(located).absoluteFilePath());
}

#ifdef Q_OS_WIN
// The roaming profile folder is the user's own already.
void repairAppDataModes(const AppDataDir &) {}
#else
namespace {

// Takes all access of others from what the user owns at `path`, opened without following a
// link.
void narrowMode(const QString &path, int flags)
{
    const FileDescriptor file(
        ::open(toFsPath(path).c_str(), flags | O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info = {};
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || info.st_uid != ::geteuid())
        return;
    if ((info.st_mode & 077) != 0 && (info.st_mode & S_ISVTX) == 0)
        ::fchmod(file.get(), info.st_mode & 0700);
}

} // namespace

void repairAppDataModes(const AppDataDir &dir)
{
    if (dir.path.isEmpty())
        return;
    narrowMode(dir.path, O_DIRECTORY);
    for (const char16_t *name : {kAutosaveFileName, kSessionFileName, kLogFileName})
        narrowMode(appDataFilePath(dir, name), 0);
}
#endif

} // namespace wendra
