/*
 * Chooses between the XML reader and the table reader by whether the bytes begin with markup, and
 * names an unnamed imported plan after its file.
 */
#include "planimport.h"

#include "csvimport.h"
#include "mspdireader.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Empty input, or input that is all white space, is not markup, so it goes to the table reader.
bool looksLikeMarkup(QByteArrayView bytes)
{
    // A file in UTF-16 or UTF-32 shows its first characters once they are read as text.
    if (const std::optional<QStringConverter::Encoding> wide =
            QStringDecoder::encodingForData(bytes, u'<');
        wide && *wide != QStringConverter::Utf8) {
        // Only the first 256 bytes are decoded, and they are trimmed before the first character is
        // checked.
        QStringDecoder decoder(*wide);
        return QString(decoder.decode(bytes.first(std::min<qsizetype>(bytes.size(), 256))))
            .trimmed()
            .startsWith(u'<');
    }
    // A UTF-8 byte-order mark is skipped; then the first byte that is not a space, tab or line
    // break decides.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    for (const char byte : bytes) {
        if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n')
            return byte == '<';
    }
    return false;
}

} // namespace

ImportResult importPlan(QByteArrayView bytes, const QString &fileName)
{
    ImportResult result = looksLikeMarkup(bytes) ? readMspdi(bytes) : readCsvTable(bytes);
    // For example, a nameless plan read from plan.v2.xml is named plan.v2.
    if (result.document && result.document->project.name.trimmed().isEmpty())
        result.document->project.name = QFileInfo(fileName).completeBaseName();
    return result;
}

bool isImportedPlan(const QString &fileName)
{
    // The case of the extension is ignored, so PLAN.XML counts.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == "xml"_L1 || suffix == "csv"_L1 || suffix == "txt"_L1 || suffix == "tsv"_L1;
}

} // namespace wendra
