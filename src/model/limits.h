// The ranges a project's values may take. Every door a project comes in by
// checks against these; later steps (the time visuals, the layout, the
// export) are built and tested for them.
#pragma once

namespace model {

// The longest song a project accepts: ten hours. The time visuals keep their
// text on one row and inside their devices up to this length ("600:00").
inline constexpr double kMaxSongSeconds = 10.0 * 3600.0;

}  // namespace model
