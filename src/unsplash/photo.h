// One photo of the Unsplash photo service, as the backdrop commands use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace unsplash {

struct Photo {
    std::string id;
    std::string description;  // "description", else "alt_description", else ""
    std::string color;        // dominant colour in the service's notation, or ""
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string author;             // "Unknown" when the service names none
    std::string page_url;           // the photo's page, for the attribution line
    std::string raw_url;            // base address of the image file
    std::string download_location;  // where to report a download, or ""

    bool operator==(const Photo&) const = default;
};

// Nothing when "id", "width", "height" or "urls"."raw" is missing or of the
// wrong type; a width or height must be a non-negative integer.
std::optional<Photo> parse_photo(const nlohmann::json& value);

// Keys in this order: id, description, color, width, height, author, pageUrl,
// rawUrl, downloadLocation.
nlohmann::ordered_json to_json(const Photo& photo);

}  // namespace unsplash
