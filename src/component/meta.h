// What a component says about itself: id, display texts and tags. Built with
// chained calls, for example
//
//   component::ComponentMeta::create("none", "None", "No time overlay.")
//       .with_category("Minimal")
//       .with_tags({"mood:calm", "energy:low"});
//
// Every builder copies the texts it is given; on a temporary the record is
// moved along the chain.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace component {

// Members in declaration order, which is also their JSON order.
struct ComponentMeta {
    std::string id;           // unique within the family: "letter-dance"
    std::string name;         // display name: "Letter Dance"
    std::string description;  // one or two sentences for the editor
    std::optional<std::string> category;      // "Minimal", "Kinetic", ...
    std::optional<std::string> accent;        // "#" and six hex digits, stored as given
    std::optional<std::string> preview_text;  // sample lyric of a template's thumbnail
    std::vector<std::string> tags;            // "mood:calm", "energy:low", ...

    // A record with these three texts, nothing optional set and no tags
    // (the `new` of the design: a C++ keyword).
    static ComponentMeta create(std::string_view id, std::string_view name, std::string_view description);

    // Each replaces any earlier value and returns the changed record; on a
    // named record the `const&` forms return a changed copy. The member names
    // are taken by the fields, hence the `with_` prefix.
    [[nodiscard]] ComponentMeta with_category(std::string_view category) &&;
    [[nodiscard]] ComponentMeta with_accent(std::string_view accent) &&;
    [[nodiscard]] ComponentMeta with_preview_text(std::string_view text) &&;
    // Replaces the whole tag list (never appends).
    [[nodiscard]] ComponentMeta with_tags(std::span<const std::string_view> tags) &&;
    [[nodiscard]] ComponentMeta with_tags(std::initializer_list<std::string_view> tags) && {
        return std::move(*this).with_tags(std::span<const std::string_view>(tags.begin(), tags.size()));
    }
    [[nodiscard]] ComponentMeta with_category(std::string_view category) const& {
        return ComponentMeta(*this).with_category(category);
    }
    [[nodiscard]] ComponentMeta with_accent(std::string_view accent) const& {
        return ComponentMeta(*this).with_accent(accent);
    }
    [[nodiscard]] ComponentMeta with_preview_text(std::string_view text) const& {
        return ComponentMeta(*this).with_preview_text(text);
    }
    [[nodiscard]] ComponentMeta with_tags(std::span<const std::string_view> tags) const& {
        return ComponentMeta(*this).with_tags(tags);
    }
    [[nodiscard]] ComponentMeta with_tags(std::initializer_list<std::string_view> tags) const& {
        return ComponentMeta(*this).with_tags(tags);
    }

    bool operator==(const ComponentMeta&) const = default;
};

}  // namespace component
