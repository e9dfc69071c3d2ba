/*
 * Implements the chained construction of a meta record: create fills the three required texts, and
 * each builder changes one field and passes the record on by move.
 */
#include "component/meta.h"

namespace component {

ComponentMeta ComponentMeta::create(std::string_view id, std::string_view name, std::string_view description) {
    ComponentMeta m;
    m.id = id;
    m.name = name;
    m.description = description;
    return m;
}

ComponentMeta ComponentMeta::with_category(std::string_view category) && {
    this->category = std::string(category);
    // The return is by value, so without the move the whole record would be copied at each link of
    // the chain.
    return std::move(*this);
}

ComponentMeta ComponentMeta::with_accent(std::string_view accent) && {
    this->accent = std::string(accent);
    return std::move(*this);
}

ComponentMeta ComponentMeta::with_preview_text(std::string_view text) && {
    preview_text = std::string(text);
    return std::move(*this);
}

ComponentMeta ComponentMeta::with_tags(std::span<const std::string_view> tags) && {
    this->tags.assign(tags.begin(), tags.end());
    return std::move(*this);
}

}  // namespace component
