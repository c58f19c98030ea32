#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wendra {

// The file-name rules shared by saving, the toolbar and export saving.

// One entry of a native file dialog's filter list.
struct FileFilter
{
    QString name;
    QStringList extensions; // without the dot
    friend bool operator==(const FileFilter &, const FileFilter &) = default;
};

namespace filenames {

// A storage-provider document of a mobile platform: any path with the "content:" scheme
// (case-sensitive). Looser on purpose than the host's isContentUri, which refuses only
// "content://" paths: none of these ever gets an extension appended.
bool hasContentScheme(const QString &path);

// `path` with "." + `ext` appended, unless it already ends so (letter case ignored) or is a
// content URI.
QString withExtension(const QString &path, const QString &ext);

// A file name made from a free text (a project name): characters that file systems refuse
// become spaces, white-space runs become one "-", and an empty result becomes "Project". The
// name before the extension is cut to safeFileNameLimit characters, so that even in UTF-8
// the whole name stays within the 255 bytes that file systems allow.
inline constexpr qsizetype safeFileNameLimit = 80;
QString safeFileName(const QString &name, const QString &ext);

// The part after the last "/" or "\"; the whole path when that part is empty.
QString baseName(const QString &path);

// The filter list of the native save and open dialogs for one kind of file.
QList<FileFilter> dialogFilters(const QString &filterName, const QString &ext);

// The filter list in the notation of Qt's file dialogs: "Wendra (*.wdproj)", one per line.
QString qtFilterText(const QList<FileFilter> &filters);

} // namespace filenames

} // namespace wendra
