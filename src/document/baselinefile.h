#pragma once

#include "baseline.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace wendra {

class JsonView;
class JsonWriter;

// The `baseline` member of the project file.

// The `baseline` member as read: nothing for a value that is not an object (a missing member
// included). Task and milestone entries whose dates are not valid date texts are left out; an
// end before its start becomes the start, as for tasks; a takenOn that is not a valid date
// becomes `today`. `share` turns each id into the string the document holds for it already.
std::optional<Baseline> readBaseline(const JsonView &value, Day today,
                                     const std::function<QString(QStringView)> &share);

// The same repairs on an in-memory baseline (it may have come from anywhere); copies its
// entries only when something needs repairing.
void repairBaseline(std::optional<Baseline> &baseline, Day today);

// The member `baseline` in the file's layout; nothing when the document has none.
void writeBaseline(JsonWriter &writer, const std::optional<Baseline> &baseline);

} // namespace wendra
