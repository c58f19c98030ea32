/*
 * Records a project in the desktop's XBEL list of recently used files and leaves the rest of that
 * file as it was. readLayout reads the text once and notes character offsets: where the root opens
 * and closes, and where the first bookmark for the file's URL starts and ends. It also keeps that
 * bookmark's added time, groups, other programs' application elements and this program's count.
 * withRecentlyUsed builds a new bookmark from these with bookmarkElement, splices it over the old
 * one or before the root's close, and declares any missing namespaces. registerRecentlyUsed reads
 * the file, runs this and writes the result back.
 */
#include "host/recentlyused.h"

#include "host/fileio.h"
#include "host/replacingwrite.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString bookmarkNamespace = u"http://www.freedesktop.org/standards/desktop-bookmarks"_s;
const QString mimeNamespace = u"http://www.freedesktop.org/standards/shared-mime-info"_s;
const QString applicationName = u"Wendra"_s;
// As the desktop entry starts the program: with the file's path.
const QString applicationExec = u"wendra %f"_s;

// Used for a missing or blank file; its root already declares both prefixes, so no declarations
// get added to it.
const QString emptyList = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<xbel version=\"1.0\"\n"
                          "      xmlns:bookmark=\""_s +
                          bookmarkNamespace +
                          u"\"\n"
                          "      xmlns:mime=\""_s +
                          mimeNamespace + u"\"\n>\n</xbel>\n"_s;

// Milliseconds followed by a literal "000Z" give six fractional digits: 250 ms past the second
// ends in ".250000Z".
QString xbelTime(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"_s);
}

// What the list already says about one file.
struct FoundBookmark
{
    qint64 start = -1; // of "<bookmark"
    qint64 end = -1;   // after "</bookmark>"
    // The attribute as the reader unescaped it; bookmarkElement escapes it again.
    QString added;
    QStringList groups;
    QStringList otherApplications; // their elements as written
    int count = 0;                 // how often this program used the file
};

struct XbelLayout
{
    qint64 rootStart = -1; // of "<xbel"
    qint64 rootClose = -1; // of "</xbel>"
    bool declaresBookmark = false;
    bool declaresMime = false;
    FoundBookmark found;
};

std::optional<XbelLayout> readLayout(const QString &text, const QString &url)
{
    XbelLayout layout;
    QXmlStreamReader reader(text);
    // 1 inside the root, 2 for its direct children; only a bookmark at depth 2 is taken as the
    // file's entry.
    int depth = 0;
    bool inOurs = false;
    // Offset of the "<" of the application element being read inside the matched bookmark; -1
    // outside one.
    qint64 applicationStart = -1;
    bool applicationIsOurs = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The reader's offset is exact after a tag's ">" (not after text, which it reads
        // ahead); a tag begins at the last "<" before its end, as no "<" stands inside one.
        const qint64 after = reader.characterOffset();
        const qint64 before = text.lastIndexOf(u'<', after - 1);
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                // The root must be "xbel" in no namespace; any other root makes the text count as
                // someone else's file.
                if (reader.name() != "xbel"_L1 || !reader.namespaceUri().isEmpty())
                    return std::nullopt;
                layout.rootStart = before;
                for (const QXmlStreamNamespaceDeclaration &declared :
                     reader.namespaceDeclarations()) {
                    // Only a declaration with both this prefix and this URI counts.
                    layout.declaresBookmark |= declared.prefix() == "bookmark"_L1 &&
                                               declared.namespaceUri() == bookmarkNamespace;
                    layout.declaresMime |=
                        declared.prefix() == "mime"_L1 && declared.namespaceUri() == mimeNamespace;
                }
            } else if (depth == 2 && reader.name() == "bookmark"_L1 &&
                       reader.attributes().value("href"_L1) == url && layout.found.start < 0) {
                inOurs = true;
                layout.found.start = before;
                layout.found.added = reader.attributes().value("added"_L1).toString();
            } else if (inOurs && reader.namespaceUri() == bookmarkNamespace) {
                // readElementText reads on through the group's end tag, which is why the depth is
                // corrected below.
                if (reader.name() == "group"_L1)
                    layout.found.groups.append(reader.readElementText());
                else if (reader.name() == "application"_L1) {
                    applicationStart = before;
                    applicationIsOurs = reader.attributes().value("name"_L1) == applicationName;
                    if (applicationIsOurs)
                        layout.found.count = reader.attributes().value("count"_L1).toInt();
                }
            }
            // readElementText has consumed the element's end.
            if (reader.tokenType() == QXmlStreamReader::EndElement)
                --depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // At the end of an application element, even a self-closing one, after lies past its
            // "/>" or end tag, so the slice holds the whole element.
            if (inOurs && applicationStart >= 0 && reader.name() == "application"_L1) {
                if (!applicationIsOurs)
                    layout.found.otherApplications.append(
                        text.mid(applicationStart, after - applicationStart));
                applicationStart = -1;
            }
            if (depth == 2 && inOurs) {
                inOurs = false;
                layout.found.end = after;
            }
            // before is the "<" of the root's closing tag, where a new bookmark goes.
            if (depth == 1)
                layout.rootClose = before;
            --depth;
        }
    }
    // For a self-closing root "<xbel/>", before is its own "<xbel", so the "</" check refuses it:
    // there is no closing tag to insert before. Truncated or ill-formed text fails through
    // hasError.
    if (reader.hasError() || layout.rootClose < 0 ||
        !QStringView(text).sliced(layout.rootClose).startsWith("</"_L1))
        return std::nullopt;
    return layout;
}

QString bookmarkElement(const QString &url, const QString &now, const FoundBookmark &found)
{
    const QString added = found.added.isEmpty() ? now : found.added;
    // The element starts without indentation: a replacement keeps whatever stood before the old
    // "<bookmark", and an insertion adds two spaces itself.
    QString text = u"<bookmark href=\""_s + url.toHtmlEscaped() + u"\" added=\""_s +
                   added.toHtmlEscaped() + u"\" modified=\""_s + now + u"\" visited=\""_s + now +
                   u"\">\n"
                   "    <info>\n"
                   "      <metadata owner=\"http://freedesktop.org\">\n"
                   "        <mime:mime-type type=\""_s +
                   QString::fromUtf16(kProjectMimeType) + u"\"/>\n"_s;
    if (!found.groups.isEmpty()) {
        text += u"        <bookmark:groups>\n"_s;
        for (const QString &group : found.groups)
            text +=
                u"          <bookmark:group>"_s + group.toHtmlEscaped() + u"</bookmark:group>\n"_s;
        text += u"        </bookmark:groups>\n"_s;
    }
    text += u"        <bookmark:applications>\n"_s;
    // Other programs' elements go back verbatim, then this program's, with its count raised by
    // one, for example from 4 to 5.
    for (const QString &other : found.otherApplications)
        text += u"          "_s + other + u'\n';
    text += u"          <bookmark:application name=\""_s + applicationName + u"\" exec=\""_s +
            applicationExec.toHtmlEscaped() + u"\" modified=\""_s + now + u"\" count=\""_s +
            QString::number(found.count + 1) +
            u"\"/>\n"
            "        </bookmark:applications>\n"
            "      </metadata>\n"
            "    </info>\n"
            "  </bookmark>"_s;
    return text;
}

} // namespace

QString recentlyUsedPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The variable counts only when it names an absolute folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(base) + u"/recently-used.xbel"_s;
}

QString fileUrl(const QString &path)
{
    // toPercentEncoding keeps letters, digits, "-._~" and the excluded "/"; a space byte becomes
    // %20, and the path's leading "/" gives the three slashes after "file:".
    return u"file://"_s + QString::fromLatin1(encodeLocalName(path).toPercentEncoding("/"));
}

std::optional<QByteArray> withRecentlyUsed(const QByteArray &existing, const QString &path,
                                           const QDateTime &now)
{
    QString text;
    if (existing.trimmed().isEmpty()) {
        text = emptyList;
    } else {
        // Stateless decoding reports invalid UTF-8 through hasError; such a file is refused rather
        // than rewritten.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(existing);
        if (decoder.hasError())
            return std::nullopt;
    }
    const QString url = fileUrl(path);
    const std::optional<XbelLayout> layout = readLayout(text, url);
    if (!layout)
        return std::nullopt;
    const QString element = bookmarkElement(url, xbelTime(now), layout->found);
    // Both edits lie after rootStart and are made first, so the root's offset stays valid for the
    // declarations inserted below; end is set only when the bookmark's closing tag was seen.
    if (layout->found.end >= 0) {
        text.replace(layout->found.start, layout->found.end - layout->found.start, element);
    } else {
        text.insert(layout->rootClose, u"  "_s + element + u'\n');
    }
    // Our elements name their namespaces by the prefixes every writer of the list uses.
    QString declarations;
    if (!layout->declaresBookmark)
        declarations += u" xmlns:bookmark=\""_s + bookmarkNamespace + u'"';
    if (!layout->declaresMime)
        declarations += u" xmlns:mime=\""_s + mimeNamespace + u'"';
    // Five characters past rootStart is just after the tag name, so the declarations come before
    // the root's own attributes.
    text.insert(layout->rootStart + qsizetype(std::char_traits<char>::length("<xbel")),
                declarations);
    return text.toUtf8();
}

std::optional<QString> registerRecentlyUsed(const QString &path, const QDateTime &now)
{
    const QString target = recentlyUsedPath();
    QByteArray existing;
    // A missing file starts a new list; an unreadable one stops here and stays untouched.
    if (QFileInfo::exists(target)) {
        if (const auto failure = readRegularFile(target, existing))
            return failure->text;
    }
    const std::optional<QByteArray> updated = withRecentlyUsed(existing, path, now);
    if (!updated)
        return u"%1 is geen XBEL-bestand"_s.arg(target);
    if (const auto failure = writeViaTemporary(target, *updated, FileAccess::Private))
        return failure->text;
    return std::nullopt;
}

} // namespace wendra
