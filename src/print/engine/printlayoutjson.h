#pragma once

#include "printlayout.h"

#include <QString>

namespace wendra {

// The page model as indented JSON for tools and scripts: the layout's fields, the settings
// it was computed with, the recommendation and every page, members in a fixed order, numbers
// in the shortest form that reads back to the same double. Ends with a line feed.
QString printLayoutJson(const PrintLayout &layout);

} // namespace wendra
