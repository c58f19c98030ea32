/*
 * Keeps the bytes a project file had on disk before a save replaces them, as one file per version
 * in a per-project folder under the app-data folder, and then prunes the whole store. keepVersion
 * reads the project, makes private folders, picks a millisecond not yet taken, writes the copy as
 * a new file, then gathers every project's versions through versionsIn and removes those
 * versionsToPrune picks. A version's UTC moment and task count live only in its file name:
 * versionFileName writes the name and parseVersionFileName reads it back, so files with any other
 * name are neither listed nor pruned. listVersions reads from the same hashed folder that
 * keepVersion writes to.
 */
#include "host/versionstore.h"

#include "host/appdata.h"
#include "host/fileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Fixed-width digits, so a name's moment always takes 18 characters (17 digits and a dash), as the
// pattern in parseVersionFileName expects.
const QString timeFormat = u"yyyyMMdd-HHmmsszzz"_s;
const QString versionsFolderName = u"versions"_s;

// Used by both versionsIn and versionsToPrune, so lists come out newest first.
bool newerFirst(const KeptVersion &a, const KeptVersion &b)
{
    return a.time > b.time;
}

// A folder only its owner may enter.
std::optional<QString> makePrivateFolder(const QString &path)
{
    std::error_code error;
    // Succeeds on a folder that already exists; the permissions call then replaces that folder's
    // mode with owner_all (0700) as well.
    std::filesystem::create_directories(toFsPath(path), error);
    if (error)
        return ioFailureText(error);
    std::filesystem::permissions(toFsPath(path), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return std::nullopt;
}

// Created anew, readable by its owner only; an existing name is never reused.
std::optional<QString> writeNewPrivateFile(const QString &path, const QByteArray &bytes)
{
#ifndef _WIN32
    errno = 0;
    // O_CREAT with O_EXCL fails on any existing name, and O_NOFOLLOW refuses a symbolic link in
    // its place, so no existing entry is written through; the mode is 0600.
    FileDescriptor file(
        ::open(toFsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return lastCallFailureText();
    qsizetype written = 0;
    // write may take fewer bytes than asked, so it loops until all are written and retries a call
    // cut short by a signal (EINTR).
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(file.get(), bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The text is taken before unlink, which can change errno; removing the partial file
            // keeps a half copy from passing as a version.
            const QString failure = lastCallFailureText();
            ::unlink(toFsPath(path).c_str());
            return failure;
        }
        written += n;
    }
    if (!file.close()) {
        const QString failure = lastCallFailureText();
        ::unlink(toFsPath(path).c_str());
        return failure;
    }
    return std::nullopt;
#else
    QFile file(path);
    if (file.exists())
        return u"Het bestand bestaat al."_s;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return file.errorString();
    return std::nullopt;
#endif
}

QList<KeptVersion> versionsIn(const QString &folder)
{
    QList<KeptVersion> found;
    // Symbolic links and files whose names do not parse are skipped.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        auto version = parseVersionFileName(file.fileName());
        if (!version)
            continue;
        version->path = file.absoluteFilePath();
        // The store folder, not the project path, is what versionsToPrune counts per project.
        version->project = folder;
        version->size = file.size();
        found.append(*version);
    }
    std::sort(found.begin(), found.end(), newerFirst);
    return found;
}

} // namespace

QString versionFileName(const QDateTime &time, int tasks)
{
    // E.g. 09:15:00.123 UTC on 17 Dec 2026 with 42 tasks gives "20261217-091500123-42.wdproj";
    // converting to UTC keeps names independent of the local time zone.
    return time.toUTC().toString(timeFormat) + u'-' + QString::number(tasks) + u".wdproj"_s;
}

std::optional<KeptVersion> parseVersionFileName(const QString &name)
{
    // At most nine task digits, so toInt cannot overflow an int.
    static const QRegularExpression pattern(u"^(\\d{8}-\\d{9})-(\\d{1,9})\\.wdproj$"_s);
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // isValid refuses digits that form no real moment, such as month 13.
    QDateTime time = QDateTime::fromString(match.captured(1), timeFormat);
    if (!time.isValid())
        return std::nullopt;
    // Reads the same fields as UTC, matching the toUTC in versionFileName.
    time.setTimeSpec(Qt::UTC);
    KeptVersion version;
    version.time = time;
    version.tasks = match.captured(2).toInt();
    return version;
}

QString versionFolderFor(const QString &appDataDir, const QString &projectPath)
{
    // Relative paths and ".." parts are resolved first, so one file reached in two such ways maps
    // to one folder.
    const QString absolute = QDir::cleanPath(QFileInfo(projectPath).absoluteFilePath());
    const QByteArray key =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return appDataDir + u'/' + versionsFolderName + u'/' + QString::fromLatin1(key);
}

QList<KeptVersion> versionsToPrune(const QList<KeptVersion> &all, const QDateTime &now,
                                   const VersionLimits &limits)
{
    QList<KeptVersion> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end(), newerFirst);
    const QDateTime oldest = now.addDays(-limits.maxAgeDays);
    QList<KeptVersion> prune;
    QList<KeptVersion> kept;
    QHash<QString, int> perProject;
    for (const KeptVersion &version : sorted) {
        // An expired version is pruned before its project's counter is raised, so only versions
        // within age count; with perProject 20, the 21st newest of those is pruned.
        if (version.time < oldest || ++perProject[version.project] > limits.perProject)
            prune.append(version);
        else
            kept.append(version);
    }
    qint64 total = 0;
    for (const KeptVersion &version : kept)
        total += version.size;
    // Newest first: the oldest go first while the whole is too large.
    while (total > limits.totalBytes && !kept.isEmpty()) {
        // Kept is newest first, so the last is the oldest across all projects.
        total -= kept.last().size;
        prune.append(kept.takeLast());
    }
    return prune;
}

std::optional<QString> keepVersion(const QString &projectPath, int tasks, const QDateTime &now,
                                   const VersionLimits &limits)
{
    QByteArray bytes;
    // A read failure is passed on only when the file exists.
    if (const auto failure = readRegularFile(projectPath, bytes)) {
        // Nothing to keep yet: the first save of a new file.
        if (!QFileInfo::exists(projectPath))
            return std::nullopt;
        return failure->text;
    }
    const AppDataDir dir = resolveAppDataDir();
    if (dir.path.isEmpty())
        return dir.failure.text;
    const QString store = dir.path + u'/' + versionsFolderName;
    // The store folder is made first, then the project's folder inside it.
    if (auto failure = makePrivateFolder(store))
        return failure;
    const QString folder = versionFolderFor(dir.path, projectPath);
    if (auto failure = makePrivateFolder(folder))
        return failure;
    // Two saves within one millisecond get the next free moment rather than one file.
    QDateTime moment = now.toUTC();
    const QDir projectFolder(folder);
    // The pattern matches any task count, so a taken millisecond moves on whatever was saved
    // there: .123 taken gives .124.
    while (!projectFolder.entryList({moment.toString(timeFormat) + u"-*.wdproj"_s}, QDir::Files)
                .isEmpty())
        moment = moment.addMSecs(1);
    if (auto failure = writeNewPrivateFile(folder + u'/' + versionFileName(moment, tasks), bytes))
        return failure;

    QList<KeptVersion> all;
    const QFileInfoList projects =
        QDir(store).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &project : projects)
        all += versionsIn(project.absoluteFilePath());
    // Runs after the write, so the new copy counts against the limits; failed removals are
    // ignored.
    for (const KeptVersion &old : versionsToPrune(all, now, limits))
        QFile::remove(old.path);
    return std::nullopt;
}

VersionList listVersions(const QString &projectPath)
{
    const AppDataDir dir = resolveAppDataDir();
    if (dir.path.isEmpty())
        return {false, {}, dir.failure.text};
    // A folder that does not exist yet gives an empty list that is still ok.
    return {true, versionsIn(versionFolderFor(dir.path, projectPath)), {}};
}

} // namespace wendra
