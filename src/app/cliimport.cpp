#include "app/cliimport.h"

#include "app/cliio.h"
#include "exchange/mspdiwriter.h"
#include "exchange/planimport.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace wendra::cli {

namespace {

// Whether writing the output would replace the file being imported: the plan it came from
// would be lost for a project file that says the same.
bool sameFile(const QString &input, const QString &output)
{
    if (isStandardStream(input) || isStandardStream(output))
        return false;
    const QFileInfo in(input);
    const QFileInfo out(output);
    return out.exists() && in.canonicalFilePath() == out.canonicalFilePath();
}

} // namespace

int importPlanFile(const CliArgs &args)
{
    const QString path = args.files.constFirst();
    const QString output = args.value(u"output"_s).value_or(u"-"_s);
    if (sameFile(path, output)) {
        reportAbout(output, u"dit is het bestand dat wordt ingelezen; kies een ander bestand "
                            "voor de uitvoer"_s);
        return kUsageError;
    }
    ImportResult result;
    {
        // The file read is let go before the project is written: a large plan need not be
        // held twice.
        const std::optional<QByteArray> bytes = readInput(path);
        if (!bytes)
            return kInputError;
        result = importPlan(*bytes, isStandardStream(path) ? QString() : path);
    }
    for (const QString &line : result.report)
        reportAbout(inputName(path), line);
    if (!result.document) {
        reportAbout(inputName(path), result.failure);
        return kNothingImported;
    }
    return writeOutput(output, serializeProject(*result.document).toUtf8());
}

int exportMspdi(const CliArgs &args)
{
    const std::optional<ProjectDocument> document = readProjectFile(args.files.constFirst());
    if (!document)
        return kInputError;
    return writeOutput(args.value(u"output"_s).value_or(u"-"_s), writeMspdi(*document));
}

} // namespace wendra::cli
