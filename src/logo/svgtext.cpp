#include "svgtext.h"

#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

// A data: URL inside a data: URL inside ... : deeper than this is refused rather than read.
constexpr int maxNesting = 3;

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// The attributes of the start tag whose name ends at `pos`, as far as they can be read; the
// first of a repeated name wins (XML refuses the repeat anyway).
std::map<QString, QString> readAttributes(const QString &text, qsizetype pos)
{
    std::map<QString, QString> attributes;
    const qsizetype end = text.size();
    const auto skipSpace = [&] {
        while (pos < end && text.at(pos).isSpace())
            ++pos;
    };
    for (;;) {
        skipSpace();
        const qsizetype nameStart = pos;
        while (pos < end && !text.at(pos).isSpace() && text.at(pos) != u'=' &&
               text.at(pos) != u'>' && text.at(pos) != u'/')
            ++pos;
        if (pos == nameStart)
            break;
        const QString name = text.mid(nameStart, pos - nameStart);
        skipSpace();
        if (pos >= end || text.at(pos) != u'=')
            break;
        ++pos;
        skipSpace();
        if (pos >= end || (text.at(pos) != u'"' && text.at(pos) != u'\''))
            break;
        const QChar quote = text.at(pos++);
        const qsizetype close = text.indexOf(quote, pos);
        if (close < 0)
            break;
        attributes.emplace(name, text.mid(pos, close - pos));
        pos = close + 1;
    }
    return attributes;
}

// The side a root tag with only one of width and height lacks. Adding "256" next to the side
// it has would distort a drawing that has a viewBox, so the viewBox proportion decides, in
// the given side's unit; a relative or unreadable side, or no usable viewBox, gives "256".
QString missingSide(const QString &given, const QString &viewBox, bool missingIsHeight)
{
    static const QRegularExpression length(
        uR"(^\s*(\+?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)(px|pt|pc|mm|cm|in)?\s*$)"_s);
    static const QRegularExpression separators(uR"([\s,]+)"_s);
    const QRegularExpressionMatch match = length.match(given);
    const QStringList box = viewBox.split(separators, Qt::SkipEmptyParts);
    if (!match.hasMatch() || box.size() != 4)
        return u"256"_s;
    bool widthOk = false;
    bool heightOk = false;
    const double boxWidth = box.at(2).toDouble(&widthOk);
    const double boxHeight = box.at(3).toDouble(&heightOk);
    const double side = match.captured(1).toDouble();
    const double missing = side * (missingIsHeight ? boxHeight / boxWidth : boxWidth / boxHeight);
    if (!widthOk || !heightOk || !(boxWidth > 0) || !(boxHeight > 0) || !(side > 0) ||
        !std::isfinite(missing))
        return u"256"_s;
    return QString::number(missing, 'g', 6) + match.captured(2);
}

QStringView localName(QStringView qualifiedName)
{
    return qualifiedName.mid(qualifiedName.lastIndexOf(u':') + 1);
}

bool hasRasterSignature(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff") ||
           bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") || bytes.startsWith("BM");
}

// What could make the renderer's image readers take embedded bytes for SVG (compressed, or
// markup near the start) whatever type the data: URL names.
bool mayBeReadAsSvg(const QByteArray &bytes)
{
    if (bytes.startsWith("\x1f\x8b"))
        return true;
    const QByteArray head = bytes.left(1024).toLower();
    for (const char *marker : {"<svg", "<?xml", "<!--", "<!doctype"}) {
        if (head.contains(marker))
            return true;
    }
    return false;
}

// Every reading of a data: URL's content that a reader may make: the SVG renderer decodes
// Base64 from the last "base64," on, a standard reader from the first comma.
QList<QByteArray> dataUrlContents(const QString &url)
{
    QList<QByteArray> contents;
    const qsizetype marker = url.lastIndexOf("base64,"_L1);
    if (marker >= 0)
        contents.append(QByteArray::fromBase64(url.mid(marker + 7).toLatin1()));
    const qsizetype comma = url.indexOf(u',');
    if (comma >= 0) {
        const QByteArray rest = url.mid(comma + 1).toUtf8();
        contents.append(url.left(comma).endsWith(";base64"_L1, Qt::CaseInsensitive)
                            ? QByteArray::fromBase64(rest)
                            : QByteArray::fromPercentEncoding(rest));
    }
    return contents;
}

SvgRefusal refusalOf(const QByteArray &bytes, int nesting);

SvgRefusal embeddedPictureRefusal(const QString &url, int nesting)
{
    for (const QByteArray &content : dataUrlContents(url)) {
        if (hasRasterSignature(content) && !mayBeReadAsSvg(content))
            continue;
        if (const SvgRefusal refusal = refusalOf(content, nesting + 1); refusal != SvgRefusal::None)
            return refusal;
    }
    return SvgRefusal::None;
}

SvgRefusal referenceRefusal(QStringView value, bool onImage, int nesting)
{
    if (value.startsWith("data:"_L1))
        return embeddedPictureRefusal(value.toString(), nesting);
    // The renderer resolves a fragment within the document, except on <image>, where it
    // opens any reference that is not a data: URL as a file path, "#..." included.
    return value.startsWith(u'#') && !onImage ? SvgRefusal::None : SvgRefusal::ExternalReference;
}

// The document type vector editors write above an SVG, naming the published SVG 1.0 or 1.1
// definition. The reader never fetches it; only an internal subset could declare entities, so
// one with anything between brackets is not this declaration.
bool isPlainSvgDocumentType(const QXmlStreamReader &xml)
{
    static constexpr std::pair<QStringView, QStringView> published[] = {
        {u"-//W3C//DTD SVG 1.0//EN", u"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd"},
        {u"-//W3C//DTD SVG 20010904//EN",
         u"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd"},
        {u"-//W3C//DTD SVG 1.1//EN", u"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd"},
    };
    if (xml.dtdName() != "svg"_L1 || xml.text().contains(u'[') ||
        !xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty())
        return false;
    for (const auto &[publicId, systemId] : published) {
        if (xml.dtdPublicId() == publicId && xml.dtdSystemId() == systemId)
            return true;
    }
    return false;
}

SvgRefusal refusalOf(const QByteArray &bytes, int nesting)
{
    if (nesting > maxNesting)
        return SvgRefusal::Unreadable;
    QXmlStreamReader xml(bytes);
    // Prefixes are compared by their local part, whichever prefix names the xlink namespace.
    xml.setNamespaceProcessing(false);
    bool sawElement = false;
    // A reference outside the document is reported only for a document that is otherwise
    // readable: for anything else the way out is another file, not embedding.
    SvgRefusal refusal = SvgRefusal::None;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!isPlainSvgDocumentType(xml))
                return SvgRefusal::Unreadable;
            break;
        case QXmlStreamReader::EntityReference:
            return SvgRefusal::Unreadable;
        case QXmlStreamReader::ProcessingInstruction:
            // The renderer reads the style sheet such an instruction names from disk.
            if (xml.processingInstructionTarget().compare("xml-stylesheet"_L1,
                                                          Qt::CaseInsensitive) == 0)
                refusal = SvgRefusal::ExternalReference;
            break;
        case QXmlStreamReader::StartElement: {
            sawElement = true;
            const bool onImage =
                localName(xml.qualifiedName()).compare("image"_L1, Qt::CaseInsensitive) == 0;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (localName(attribute.qualifiedName()).compare("href"_L1, Qt::CaseInsensitive) !=
                    0)
                    continue;
                const SvgRefusal found = referenceRefusal(attribute.value(), onImage, nesting);
                if (found == SvgRefusal::Unreadable)
                    return found;
                if (found != SvgRefusal::None)
                    refusal = found;
            }
            break;
        }
        default:
            break;
        }
    }
    if (!sawElement || xml.hasError())
        return SvgRefusal::Unreadable;
    return refusal;
}

} // namespace

bool hasSvgTag(const QString &text)
{
    static const QRegularExpression tag(uR"(<svg[\s>])"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    return text.contains(tag);
}

QString withIntrinsicSize(const QString &text)
{
    static const QRegularExpression width(uR"(\swidth=)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression height(uR"(\sheight=)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    if (text.contains(width) && text.contains(height))
        return text;
    static const QRegularExpression svgStart(uR"(<svg(?![A-Za-z0-9_]))"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = svgStart.match(text);
    if (!start.hasMatch())
        return text;
    // After the whole tag name: a prefixed root (<svg:svg) keeps its name intact.
    qsizetype nameEnd = start.capturedEnd();
    while (nameEnd < text.size() && isNameChar(text.at(nameEnd)))
        ++nameEnd;

    // The root tag is read for what it has, so that completing the size never repeats an
    // attribute, which would leave an SVG that does not display at all.
    const std::map<QString, QString> attributes = readAttributes(text, nameEnd);
    const auto given = [&](const QString &name) {
        const auto found = attributes.find(name);
        return found == attributes.end() ? std::optional<QString>() : found->second;
    };
    const std::optional<QString> rootWidth = given(u"width"_s);
    const std::optional<QString> rootHeight = given(u"height"_s);
    const QString viewBox = given(u"viewBox"_s).value_or(QString());
    QString added;
    if (!rootWidth && !rootHeight)
        added = uR"( width="256" height="256")"_s;
    else if (!rootWidth)
        added = uR"( width=")"_s + missingSide(*rootHeight, viewBox, false) + u'"';
    else if (!rootHeight)
        added = uR"( height=")"_s + missingSide(*rootWidth, viewBox, true) + u'"';
    else
        return text;
    return text.left(nameEnd) + added + text.mid(nameEnd);
}

SvgRefusal svgRefusal(const QByteArray &bytes)
{
    return refusalOf(bytes, 0);
}

} // namespace wendra
