/*
 * Derives file names and dialog filter strings from paths and free text. withExtension appends an
 * extension but leaves content-scheme paths alone, and safeFileName turns a project name into a
 * file name. baseName takes the last path component, and dialogFilters and qtFilterText build
 * dialog filter lists and Qt's ";;" notation.
 */
#include "filenames.h"

#include "document/showntext.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wendra::filenames {

bool hasContentScheme(const QString &path)
{
    return path.startsWith("content:"_L1);
}

QString withExtension(const QString &path, const QString &ext)
{
    // The check includes the dot: "plan.WDPROJ" stays as it is, while "planwdproj" becomes
    // "planwdproj.wdproj".
    if (hasContentScheme(path) || path.endsWith(u'.' + ext, Qt::CaseInsensitive))
        return path;
    return path + u'.' + ext;
}

QString safeFileName(const QString &name, const QString &ext)
{
    static const QString forbidden = u"<>:/\\|?*\""_s;
    QString cleaned = name;
    for (QChar &c : cleaned) {
        // Control characters become spaces too, so they fold into the "-" runs below.
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = u' ';
    }
    // Every kind of white space, not only ASCII: names are often pasted from documents.
    static const QRegularExpression whiteSpace(u"\\s+"_s,
                                               QRegularExpression::UseUnicodePropertiesOption);
    // Trimming first keeps a "-" off either end: " a/b " becomes "a b" and then "a-b".
    cleaned = cleaned.trimmed().replace(whiteSpace, u"-"_s);
    if (cleaned.size() > safeFileNameLimit) {
        cleaned = leftWholeCharacters(cleaned, safeFileNameLimit);
        // A cut inside a white-space run leaves a trailing "-", which would otherwise stand just
        // before the extension.
        while (cleaned.endsWith(u'-'))
            cleaned.chop(1);
    }
    // Only spaces, control or forbidden characters, such as "///", end here as an empty name.
    if (cleaned.isEmpty())
        cleaned = u"Project"_s;
    return cleaned + u'.' + ext;
}

QString baseName(const QString &path)
{
    // A missing separator gives -1 from both searches, so mid(0) returns the whole path.
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString tail = path.mid(separator + 1);
    // A path ending in a separator, such as "dir/", has an empty tail.
    return tail.isEmpty() ? path : tail;
}

QList<FileFilter> dialogFilters(const QString &filterName, const QString &ext)
{
    return {FileFilter{filterName, {ext}}};
}

QString qtFilterText(const QList<FileFilter> &filters)
{
    QStringList entries;
    for (const FileFilter &filter : filters) {
        QStringList patterns;
        for (const QString &ext : filter.extensions)
            patterns.append(u"*."_s + ext);
        // For example, "Wendra" with {"wdproj", "xml"} gives "Wendra (*.wdproj *.xml)".
        entries.append(filter.name + u" ("_s + patterns.join(u' ') + u')');
    }
    return entries.join(u";;"_s);
}

} // namespace wendra::filenames
