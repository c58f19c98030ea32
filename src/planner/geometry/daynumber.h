#pragma once

#include "document/isodate.h"

namespace wendra {

// dayNumber() for the dates the chart reads by the thousand on every rebuild and drag step.
// Canonical "YYYY-MM-DD" text is read digit by digit without allocating; anything else goes
// through the lenient parser, so the result always equals dayNumber(date).
qint64 quickDayNumber(const IsoDate &date);

} // namespace wendra
