#include "host/appdata.h"

#include "host/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

namespace wendra {

namespace {

QString locateAppDataDir()
{
    const QString override = qEnvironmentVariable(kAppDataVariable);
    if (!override.isEmpty())
        return override;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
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
        return {{}, QStringLiteral("De map voor toepassingsgegevens kon niet worden bepaald.")};
    const QString path = QDir::cleanPath(QFileInfo(located).absoluteFilePath());

    std::error_code error;
    std::filesystem::create_directories(toFsPath(path), error);
    if (error)
        return {{}, ioFailureText(error)};
    return {path, {}};
}

} // namespace wendra
