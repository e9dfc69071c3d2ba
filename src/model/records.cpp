/*
 * Maps kinds to their text and back through two small tables, so the written and the parsed names
 * come from the same rows. Strings that match no row exactly yield nullopt, and the stream
 * operators print the display name for a line kind but the JSON name for a backdrop kind.
 */
#include "model/records.h"

namespace model {
namespace {

struct KindNames { LineKind kind; std::string_view json; std::string_view display; };
// The fallback in names_of takes row 1, verse, so reordering the rows changes it.
constexpr KindNames kLineKinds[] = {
    {LineKind::Section, "section", "Section"},
    {LineKind::Verse, "verse", "Verse"},
    {LineKind::Chorus, "chorus", "Chorus"},
    {LineKind::Adlib, "adlib", "Adlib"},
};

struct BackdropNames { BackdropKind kind; std::string_view json; };
// json_name reads these rows by index, so video has to stay first and image second.
constexpr BackdropNames kBackdropKinds[] = {
    {BackdropKind::Video, "video"},
    {BackdropKind::Image, "image"},
};

const KindNames& names_of(LineKind kind) {
    for (const auto& n : kLineKinds)
        if (n.kind == kind) return n;
    return kLineKinds[1];  // unreachable for valid enum values
}

}  // namespace

std::string_view display_name(LineKind kind) { return names_of(kind).display; }
std::string_view json_name(LineKind kind) { return names_of(kind).json; }

std::optional<LineKind> line_kind_from_json(std::string_view s) {
    for (const auto& n : kLineKinds)
        if (n.json == s) return n.kind;
    return std::nullopt;
}

std::string to_string(LineKind kind) { return std::string(display_name(kind)); }
std::ostream& operator<<(std::ostream& os, LineKind kind) { return os << display_name(kind); }

std::string_view json_name(BackdropKind kind) {
    return kind == BackdropKind::Image ? kBackdropKinds[1].json : kBackdropKinds[0].json;
}

std::optional<BackdropKind> backdrop_kind_from_json(std::string_view s) {
    for (const auto& n : kBackdropKinds)
        if (n.json == s) return n.kind;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& os, BackdropKind kind) { return os << json_name(kind); }

}  // namespace model
