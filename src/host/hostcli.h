#pragma once

#include <QJsonValue>
#include <QStringList>
#include <QTextStream>

namespace wendra {

// `wendra-cli host COMMAND [JSON-ARGS]`: runs one host command and prints its result as
// compact JSON and a line feed on `out` (status 0), or its failure text on `err` (status 1).
// Missing JSON-ARGS mean an empty argument record; a usage error gives status 2.
int runHostCommandLine(const QStringList &args, QTextStream &out, QTextStream &err);

// The value as compact JSON text, scalars included ("null", "true", "\"text\"").
QString compactJson(const QJsonValue &value);

} // namespace wendra
