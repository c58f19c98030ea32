#pragma once

namespace wendra {

// How many days the chart shows per screen width. Shared by the application state, which
// holds the current level, and the timeline geometry, which turns it into pixels per day.
enum class ZoomLevel { Day, Week, Month, Quarter };

} // namespace wendra
