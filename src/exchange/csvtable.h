#pragma once

#include "document/day.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendra::csv {

// Reading the table a spreadsheet saves: its text, its rows, its dates and numbers.

// UTF-16 or UTF-32 when a byte-order mark says so; UTF-8 (with or without a byte-order mark)
// when the bytes are well-formed UTF-8, else Windows-1252, the encoding of spreadsheets saved
// on Dutch and English Windows.
QString decodeTable(QByteArrayView bytes);

struct Row
{
    int line = 0; // the line of the file the row begins on, counted from 1
    QStringList fields;
};

// The rows of a table separated by the commonest of ";", tab and "," in its first line;
// fields in double quotes may hold the separator, line breaks and doubled quotes.
QList<Row> splitTable(const QString &text);

// A date as spreadsheets write it: 01-09-2026, 1-9-26, 2026-09-01, 1/9/2026, 1 sep 2026 or
// 1-september-2026 in Dutch or English, a time after it ignored. Day first, as Dutch tables
// write it; slashed dates month first when the table's own dates say so (monthFirstTable).
std::optional<Day> parseDate(const QString &text, bool monthFirst = false);

// Whether any of the texts is a slashed date that only reads month first (9/13/2026): then the
// table was written that way and all of its slashed dates are.
bool monthFirstTable(const QStringList &texts);

// Progress as 45, 45 %, 45,5 or the fraction 0,45; nothing for text that is no number.
std::optional<int> parseProgress(const QString &text);

} // namespace wendra::csv
