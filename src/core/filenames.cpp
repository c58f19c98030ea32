#include "filenames.h"

#include <QRegularExpression>

namespace wendra::filenames {

bool hasContentScheme(const QString &path)
{
    return path.startsWith(QLatin1String("content:"));
}

QString withExtension(const QString &path, const QString &ext)
{
    if (hasContentScheme(path) || path.endsWith(u'.' + ext, Qt::CaseInsensitive))
        return path;
    return path + u'.' + ext;
}

QString safeFileName(const QString &name, const QString &ext)
{
    static const QString forbidden = QStringLiteral("<>:/\\|?*\"");
    QString cleaned = name;
    for (QChar &c : cleaned) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = u' ';
    }
    // Every kind of white space, not only ASCII: names are often pasted from documents.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    cleaned = cleaned.trimmed().replace(whiteSpace, QStringLiteral("-"));
    if (cleaned.size() > safeFileNameLimit) {
        cleaned = leftWholeCharacters(cleaned, safeFileNameLimit);
        while (cleaned.endsWith(u'-'))
            cleaned.chop(1);
    }
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("Project");
    return cleaned + u'.' + ext;
}

QString leftWholeCharacters(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const qsizetype cut = limit > 0 && text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    return text.left(cut);
}

QString baseName(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString tail = path.mid(separator + 1);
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
            patterns.append(QStringLiteral("*.") + ext);
        entries.append(filter.name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace wendra::filenames
