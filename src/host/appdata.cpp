#include "host/appdata.h"

#include "host/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

#ifdef Q_OS_WIN
#include <shlobj.h>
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
        return {{}, u"De map voor toepassingsgegevens kon niet worden bepaald."_s};
    const QString path = QDir::cleanPath(QFileInfo(located).absoluteFilePath());

    std::error_code error;
    std::filesystem::create_directories(toFsPath(path), error);
    if (error)
        return {{}, ioFailureText(error)};
    return {path, {}};
}

} // namespace wendra
