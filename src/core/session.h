#pragma once

#include <QString>

#include <optional>

namespace wendra {

// What the next start reopens: a project file, or the work that lives only in the autosave
// file. Stored as "session.json" in the app-data folder.
struct SessionRecord
{
    std::optional<QString> filePath; // the project file to reopen; none when there is none
    bool useAutosave = false;        // the work lives only in the autosave file
    friend bool operator==(const SessionRecord &, const SessionRecord &) = default;
};

// Compact JSON with the members filePath and useAutosave, in that order.
QString sessionJson(const SessionRecord &session);

// Reads what sessionJson writes, leniently: a filePath that is not text (or holds U+0000)
// counts as none, and useAutosave holds only when it is exactly true. Text that is not a JSON
// object (an empty file included) is no record at all.
std::optional<SessionRecord> parseSession(const QString &text);

} // namespace wendra
