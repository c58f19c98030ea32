#include "host/hostcommands.h"

#include "host/appdata.h"
#include "host/base64.h"
#include "host/fileio.h"
#include "host/hosttext.h"
#include "host/replacingwrite.h"

#include <QJsonObject>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

QString contentUriReadText()
{
    return u"Een content-URI kan alleen op Android worden gelezen."_s;
}

QString contentUriWriteText()
{
    return u"Een content-URI kan alleen op Android worden geschreven."_s;
}

// The operating system's paths end at the first U+0000, so such a path would reach a shorter
// path than the one asked for (a write would truncate another file in place). Every command
// that takes a path refuses it before anything else.
std::optional<QString> refusedPath(const QString &path)
{
    if (!path.contains(QChar(u'\0')))
        return std::nullopt;
    return u"Het pad bevat een nulteken (U+0000) en wordt daarom geweigerd."_s;
}

HostResult fromFailure(const IoFailure &failure)
{
    return HostResult::failure(failure.text, failure.reason);
}

HostResult fromWrite(const std::optional<IoFailure> &failure)
{
    return failure ? fromFailure(*failure) : HostResult::success();
}

// The app's own files are the user's alone; everything else is made as the user's files are.
FileAccess accessFor(const QString &path)
{
    return isAppDataFile(path) ? FileAccess::Private : FileAccess::Shared;
}

// The text with a byte order mark that it may start with.
HostResult readUtf8File(const QString &path)
{
    QByteArray bytes;
    if (auto failure = readRegularFile(path, bytes))
        return HostResult::failure(failure->text);
    const std::optional<QString> text = decodeStrictUtf8(bytes);
    if (!text)
        return HostResult::failure(invalidUtf8Text(bytes));
    return HostResult::success(*text);
}

// The log path inside a freshly resolved app-data folder, or the failure text of resolving it.
AppDataDir resolveLogPath()
{
    AppDataDir dir = resolveAppDataDir();
    if (!dir.path.isEmpty())
        dir.path = appDataFilePath(dir, kLogFileName);
    return dir;
}

// Cuts an oversized log down to its tail. A log that cannot be read as text is not worth
// keeping and is emptied; only a failure to rewrite it is an error.
std::optional<IoFailure> trimLog(const QString &logPath)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(toFsPath(logPath), error);
    if (error || size <= std::uintmax_t(kLogSizeLimit))
        return std::nullopt;
    QByteArray bytes;
    if (readRegularFile(logPath, bytes) || firstInvalidUtf8Offset(bytes) >= 0)
        bytes.clear();
    return writeViaTemporary(logPath, utf8Tail(bytes, kLogTailAfterTrim), FileAccess::Private);
}

} // namespace

bool isContentUri(const QString &path)
{
    return path.startsWith("content://"_L1, Qt::CaseSensitive);
}

std::optional<QString> readTextFileUtf8(const QString &path, QByteArray &utf8)
{
    utf8.clear();
    if (auto refused = refusedPath(path))
        return refused;
    if (isContentUri(path))
        return contentUriReadText();
    if (auto failure = readRegularFile(path, utf8))
        return failure->text;
    if (firstInvalidUtf8Offset(utf8) >= 0)
        return invalidUtf8Text(utf8);
    utf8.remove(0, leadingByteOrderMarksSize(utf8));
    return std::nullopt;
}

HostResult readTextFile(const QString &path)
{
    QByteArray utf8;
    if (auto failure = readTextFileUtf8(path, utf8))
        return HostResult::failure(*failure);
    // Well-formed, and no longer starting with a byte order mark that the decoding would drop.
    return HostResult::success(QString::fromUtf8(utf8));
}

HostResult writeTextFile(const QString &path, const QString &contents,
                         const std::function<std::optional<QString>()> &beforeReplace)
{
    return writeBytesFile(path, contents.toUtf8(), beforeReplace);
}

HostResult writeBytesFile(const QString &path, const QByteArray &bytes,
                          const std::function<std::optional<QString>()> &beforeReplace)
{
    if (auto refused = refusedPath(path))
        return HostResult::failure(*refused);
    if (isContentUri(path))
        return HostResult::failure(contentUriWriteText());
    return fromWrite(writeViaTemporary(path, bytes, accessFor(path), beforeReplace));
}

HostResult writeBase64File(const QString &path, const QString &data)
{
    if (auto refused = refusedPath(path))
        return HostResult::failure(*refused);
    if (isContentUri(path))
        return HostResult::failure(contentUriWriteText());
    const Base64Decoding decoded = decodeBase64(trimUnicodeWhiteSpace(data));
    if (!decoded.ok())
        return HostResult::failure(describeBase64Fault(decoded));
    return writeBytesFile(path, decoded.bytes);
}

HostResult fileExists(const QString &path)
{
    if (auto refused = refusedPath(path))
        return HostResult::failure(*refused);
    return HostResult::success(!isContentUri(path) && isRegularFile(path));
}

HostResult appendLog(const QString &line)
{
    const AppDataDir log = resolveLogPath();
    if (log.path.isEmpty())
        return fromFailure(log.failure);
    if (auto failure = trimLog(log.path))
        return fromFailure(*failure);
    return fromWrite(appendToFile(log.path, line.toUtf8() + '\n', FileAccess::Private));
}

HostResult readLog()
{
    const AppDataDir log = resolveLogPath();
    if (log.path.isEmpty())
        return fromFailure(log.failure);
    if (!isRegularFile(log.path))
        return HostResult::success(QString());
    return readUtf8File(log.path);
}

HostResult appPaths()
{
    const AppDataDir dir = resolveAppDataDir();
    if (dir.path.isEmpty())
        return fromFailure(dir.failure);
    // Asked once at every start: the moment to take back what an earlier version left open.
    repairAppDataModes(dir);
    QJsonObject paths;
    paths.insert(u"autosave"_s, appDataFilePath(dir, kAutosaveFileName));
    paths.insert(u"session"_s, appDataFilePath(dir, kSessionFileName));
    return HostResult::success(paths);
}

} // namespace wendra
