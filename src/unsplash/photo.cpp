/*
 * Converts between the service's JSON and Photo. parse_photo collects the required fields first
 * and gives up if one is absent, then fills the optional ones with fallbacks, so a returned Photo
 * is complete enough to download. to_json writes a flat form with its own key names, which
 * parse_photo does not read back.
 */
#include "unsplash/photo.h"

namespace unsplash {
namespace {

using nlohmann::json;

// The string at `path` inside nested objects, or nothing.
std::optional<std::string> string_at(const json& value, std::initializer_list<const char*> path) {
    const json* at = &value;
    for (const char* key : path) {
        // Tested at each level, so a null or a string where an object is expected ends the walk
        // with nothing.
        if (!at->is_object()) return std::nullopt;
        auto it = at->find(key);
        if (it == at->end()) return std::nullopt;
        at = &*it;
    }
    if (!at->is_string()) return std::nullopt;
    return at->get<std::string>();
}

// Only the low 32 bits of a size count.
std::optional<std::uint32_t> size_at(const json& value, const char* key) {
    auto it = value.find(key);
    // A negative number or one written with a fraction, such as 3.0, is not stored as unsigned and
    // counts as missing.
    if (it == value.end() || !it->is_number_unsigned()) return std::nullopt;
    return static_cast<std::uint32_t>(it->get<std::uint64_t>());
}

}  // namespace

std::optional<Photo> parse_photo(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto id = string_at(value, {"id"});
    auto width = size_at(value, "width");
    auto height = size_at(value, "height");
    auto raw = string_at(value, {"urls", "raw"});
    if (!id || !width || !height || !raw) return std::nullopt;

    Photo photo;
    photo.id = std::move(*id);
    // A null description falls through to alt_description, but an empty string is a string and is
    // kept.
    photo.description = string_at(value, {"description"}).value_or(string_at(value, {"alt_description"}).value_or(""));
    photo.color = string_at(value, {"color"}).value_or("");
    photo.width = *width;
    photo.height = *height;
    photo.author = string_at(value, {"user", "name"}).value_or("Unknown");
    photo.page_url = string_at(value, {"links", "html"}).value_or("");
    photo.raw_url = std::move(*raw);
    photo.download_location = string_at(value, {"links", "download_location"}).value_or("");
    return photo;
}

nlohmann::ordered_json to_json(const Photo& photo) {
    // ordered_json keeps the order of insertion, so the order of the assignments below is the
    // order of the output.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["id"] = photo.id;
    out["description"] = photo.description;
    out["color"] = photo.color;
    out["width"] = photo.width;
    out["height"] = photo.height;
    out["author"] = photo.author;
    out["pageUrl"] = photo.page_url;
    out["rawUrl"] = photo.raw_url;
    out["downloadLocation"] = photo.download_location;
    return out;
}

}  // namespace unsplash
