#include "planimport.h"

#include "csvimport.h"
#include "mspdireader.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

bool looksLikeMarkup(QByteArrayView bytes)
{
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
    if (result.document && result.document->project.name.trimmed().isEmpty())
        result.document->project.name = QFileInfo(fileName).completeBaseName();
    return result;
}

bool isImportedPlan(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == "xml"_L1 || suffix == "csv"_L1 || suffix == "txt"_L1 || suffix == "tsv"_L1;
}

} // namespace wendra
