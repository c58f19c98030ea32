#pragma once

#include "document/project.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wendra {

// Larger files are refused before they are parsed: no real plan comes near it.
inline constexpr qsizetype kImportSizeLimit = 64 * 1024 * 1024;

// What reading a plan of another program gives: a new document, or the Dutch reason why there
// is none; and, beside a document, one Dutch line for each thing the file held that the
// document cannot (a lag, a second predecessor, a row without a date), naming the task.
struct ImportResult
{
    std::optional<ProjectDocument> document;
    QString failure;
    QStringList report;

    static ImportResult refused(const QString &reason)
    {
        ImportResult result;
        result.failure = reason;
        return result;
    }
};

} // namespace wendra
