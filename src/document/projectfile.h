#pragma once

#include "jsonreader.h"
#include "project.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>

namespace wendra {

// Reading and writing the .wdproj project file.
//
// Reading is lenient: only text that is not JSON, a root that is not an object and a missing
// or non-object "project" member are refused (nullopt; the caller shows
// msg(MessageKey::invalidProject)). Every other defect is repaired silently, field by field.
// Writing passes the document through the same repairs first, so a written file always holds a
// normalised document.

std::optional<ProjectDocument> parseProject(const QString &text);
// The same from UTF-8, without a UTF-16 copy of the whole text; UTF-8 that is not well-formed
// is refused like text that is not JSON.
std::optional<ProjectDocument> parseProjectUtf8(QByteArrayView utf8);

// The in-memory document repaired by the same rules that reading applies, without a trip
// through JSON: what serializeProject writes, and what reading that text gives back.
ProjectDocument normalizeDocument(const ProjectDocument &document);

// The file text of the normalised document: two-space layout, final line feed.
QString serializeProject(const ProjectDocument &document);

class JsonWriter;
// The print settings as one object member `key` in the file's layout; shared by the project
// file and the command line's layout report, which echoes the settings it used.
void writePrintSettings(JsonWriter &writer, QLatin1StringView key, const PrintSettings &print);

ProjectDocument newProject();
ProjectDocument sampleProject();

PrintSettings normalizePrintSettings(const JsonView &value);

// A new random identifier: a version-4 UUID as 36 lower-case characters with hyphens.
QString newId();

} // namespace wendra
