// The records a project holds: lyric lines with their kind, and the metadata
// of imported audio and backdrop assets. Plain values; copies are deep.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace model {

// Kinds order by their byte value: section, verse, chorus, adlib. That order
// is also the key order of `maxSecondsByKind`.
enum class LineKind : std::uint8_t { Section = 0, Verse = 1, Chorus = 2, Adlib = 3 };

inline constexpr std::array<LineKind, 4> all_line_kinds{LineKind::Section, LineKind::Verse, LineKind::Chorus,
                                                        LineKind::Adlib};

// "Section", "Verse", "Chorus", "Adlib": the kind's text form.
std::string_view display_name(LineKind kind);
// "section", "verse", "chorus", "adlib": the kind in JSON.
std::string_view json_name(LineKind kind);
// The kind whose JSON string is exactly `s` (case included).
std::optional<LineKind> line_kind_from_json(std::string_view s);
// A heading line; every other kind is sung.
inline bool is_section(LineKind kind) { return kind == LineKind::Section; }

std::string to_string(LineKind kind);  // the display name
std::ostream& operator<<(std::ostream& os, LineKind kind);

// How a backdrop asset is decoded: as a video or as one still frame.
enum class BackdropKind : std::uint8_t { Video = 0, Image = 1 };

// "video", "image".
std::string_view json_name(BackdropKind kind);
std::optional<BackdropKind> backdrop_kind_from_json(std::string_view s);
std::ostream& operator<<(std::ostream& os, BackdropKind kind);

struct LyricLine {
    std::string id;
    std::string text;
    LineKind kind = LineKind::Verse;
    std::optional<double> start_sec;  // none: not timed
    std::optional<double> end_sec;    // none: open

    bool operator==(const LyricLine&) const = default;
};

struct AudioMeta {
    std::string name;       // the imported file's name
    std::string asset_id;   // file name in the store's assets directory
    double duration_sec = 0;  // 0 when it could not be probed

    bool operator==(const AudioMeta&) const = default;
};

struct BackgroundVideoMeta {
    std::string name;
    std::string asset_id;
    double duration_sec = 0;  // 0 for a still image
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    BackdropKind kind = BackdropKind::Video;

    bool operator==(const BackgroundVideoMeta&) const = default;
};

}  // namespace model
