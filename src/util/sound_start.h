// Where a song's sound begins on its own timeline.
#pragma once

#include <filesystem>

namespace ff {

// Seconds from the start of the file's timeline to its first decoded sound,
// for MP4-family files (M4A, MP4, MOV) only: their edit list can start the
// sound late ("-itsoffset", an empty edit), and players, the editor's among
// them, play silence until then and count it in the length. Other containers
// are played from their first sound, so they give 0, as does an unreadable
// file or a sound that starts at or before 0 (an edit into the media, or the
// encoder's priming, which the decoder drops). A start over an hour in is
// taken for a damaged timeline and gives 0 too.
double sound_start_seconds(const std::filesystem::path& path);

}  // namespace ff
