/*
 * Turns the words after `host` into a command name and an optional JSON argument record, runs the
 * command on the calling thread through runHostCommand, and writes either compact JSON to `out` or
 * the failure text to `err`, returning 0, kCommandFailed or kUsageError.
 */
#include "host/hostcli.h"

#include "host/hostbridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace wendra {

namespace {

constexpr int kCommandFailed = 1;
constexpr int kUsageError = 2;

} // namespace

QString compactJson(const QJsonValue &value)
{
    // QJsonDocument holds only arrays and objects; wrap the value and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The compact array is "[value]", so dropping the first and last byte leaves the value alone:
    // "[true]" (6 bytes) becomes mid(1, 4), "true".
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

int runHostCommandLine(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args.size() > 2) {
        err << "wendra-cli: gebruik: wendra-cli host OPDRACHT [JSON-ARGUMENTEN]\n";
        return kUsageError;
    }
    QJsonObject record;
    if (args.size() == 2) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(args.at(1).toUtf8(), &parseError);
        // JSON that parses but is not an object, such as "[1]" or "42", is a usage error too.
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            err << "wendra-cli: host: de argumenten moeten een JSON-object zijn";
            // Qt's description of the mistake is English; where it is says enough.
            if (parseError.error != QJsonParseError::NoError)
                err << " (fout bij teken " << parseError.offset << ')';
            err << ".\n";
            return kUsageError;
        }
        record = document.object();
    }
    // An unknown command or a missing argument fails here, with status 1 rather than 2.
    const HostResult result = runHostCommand(args.at(0), record);
    if (!result.ok) {
        err << "wendra-cli: host: " << result.error << '\n';
        return kCommandFailed;
    }
    out << compactJson(result.value) << '\n';
    return 0;
}

} // namespace wendra
