#pragma once

#include "project.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace wendra {

// A new random identifier: a version-4 UUID as 36 lower-case characters with hyphens.
QString newId();

} // namespace wendra
