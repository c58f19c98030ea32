/*
 * Stores user templates as project files in a templates folder inside the app-data folder. Every
 * name goes through templateFileName. Listing therefore keeps only the files whose names it would
 * produce, and writing and removing address the same file for a given name.
 */
#include "host/templatestore.h"

#include "host/appdata.h"
#include "host/replacingwrite.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString extension = u".wdproj"_s;
// 80 UTF-16 units take at most 240 UTF-8 bytes (three per unit, or four per surrogate pair), plus
// 7 for the extension.
constexpr qsizetype nameLimit = 80; // within the 255 bytes of a file name, even in UTF-8

std::optional<QString> templatesFolder(IoFailure *failure = nullptr)
{
    const AppDataDir dir = resolveAppDataDir();
    if (dir.path.isEmpty()) {
        if (failure)
            *failure = dir.failure;
        return std::nullopt;
    }
    return appDataFilePath(dir, kTemplatesFolderName);
}

} // namespace

QString templateFileName(const QString &name)
{
    // Dropped along with control and format characters; any whitespace becomes a plain space.
    static const QString refused = u"/\\:*?\"<>|"_s;
    QString kept;
    for (const QChar c : name) {
        if (c.isSpace())
            kept += u' ';
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
                 !refused.contains(c))
            kept += c;
    }
    kept = kept.simplified();
    // For " ..Plan  A/B " the steps give "..Plan AB", then "Plan AB" and finally "Plan AB.wdproj".
    while (kept.startsWith(u'.'))
        kept.remove(0, 1);
    // Trimmed again because the cut can end on a space.
    kept = kept.left(nameLimit).trimmed();
    return kept.isEmpty() ? QString() : kept + extension;
}

TemplateList listUserTemplates()
{
    TemplateList list;
    IoFailure failure;
    const std::optional<QString> folder = templatesFolder(&failure);
    if (!folder) {
        list.error = failure.text;
        return list;
    }
    list.ok = true;
    const QDir dir(*folder);
    for (const QString &file : dir.entryList({u"*"_s + extension}, QDir::Files | QDir::Readable)) {
        // A file whose name templateFileName would change, such as ".x.wdproj", is skipped, since
        // no name could write or remove it.
        if (templateFileName(file.chopped(extension.size())) == file)
            list.templates.append({file.chopped(extension.size()), dir.filePath(file)});
    }
    QCollator collator{QLocale(QLocale::Dutch)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Dutch, case-insensitive order; stable_sort keeps names the collator finds equal in
    // entryList's order.
    std::stable_sort(list.templates.begin(), list.templates.end(),
                     [&collator](const UserTemplate &a, const UserTemplate &b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    return list;
}

std::optional<IoFailure> writeUserTemplate(const QString &name, const QByteArray &contents)
{
    const QString file = templateFileName(name);
    if (file.isEmpty())
        return IoFailure::described(u"geen naam"_s);
    IoFailure failure;
    const std::optional<QString> folder = templatesFolder(&failure);
    if (!folder)
        return failure;
    return writeViaTemporary(*folder + u'/' + file, contents, FileAccess::Private);
}

std::optional<QString> removeUserTemplate(const QString &name)
{
    const QString file = templateFileName(name);
    IoFailure failure;
    const std::optional<QString> folder = templatesFolder(&failure);
    if (!folder)
        return failure.text;
    // A failure to find the folder is reported before an unusable name; an empty name, a missing
    // file or a failed removal all give the same message.
    if (file.isEmpty() || !QFile::remove(*folder + u'/' + file))
        return u"%1 kon niet worden verwijderd"_s.arg(name);
    return std::nullopt;
}

} // namespace wendra
