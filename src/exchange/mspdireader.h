#pragma once

#include "importresult.h"

#include <QByteArrayView>

namespace wendra {

// Reads a plan in the XML exchange format of desktop schedulers (a Project element in its
// namespace with Tasks, Resources, Assignments and Calendars) into a new document. Files that
// declare a DOCTYPE or entities, nest deeper than any real plan, exceed 64 MiB, are not
// well-formed or belong to another namespace are refused with a Dutch reason.
ImportResult readMspdi(QByteArrayView bytes);

} // namespace wendra
