#pragma once

#include "importresult.h"
#include "mspdirecords.h"

namespace wendra::mspdi {

// The document of an exchange file's records, with a report line for each thing Wendra cannot
// hold: summaries become phases ("Bovenliggend / Onderliggend" when nested, "Algemeen" for
// tasks outside any), the first assignment gives a task its party, the first link into a task
// becomes its predecessor. Refused when the file holds no task and no milestone.
ImportResult documentFromMspdi(const ProjectRecord &project);

} // namespace wendra::mspdi
