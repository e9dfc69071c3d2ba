// The value reader: walks an already-parsed value with the text reader's
// calls. Objects are visited in their (ascending) key order; errors carry no
// place.
#include "json/reader.h"
#include "json/reader_p.h"

namespace json {
namespace {

bool is_number(const nlohmann::json& v) { return v.is_number(); }

// Whether `v` nests its containers less than `remaining` deep, counted as the
// text reader counts them; looks no deeper than the limit, so a value nested
// far beyond it is refused without walking (or copying) all of it.
bool nests_within(const nlohmann::json& v, int remaining) {
    if (!v.is_structured()) return true;
    if (--remaining == 0) return false;
    for (const auto& item : v)
        if (!nests_within(item, remaining)) return false;
    return true;
}

}  // namespace

ReadResult<Shape> ValueReader::begin(std::string_view expecting, Accept accept) {
    const nlohmann::json& v = *current_;
    if ((v.is_object() && accept.object) || (v.is_array() && accept.array)) {
        if (--remaining_depth_ == 0) return read_fail(custom(std::string(msg::kRecursionLimit)));
        stack_.push_back(Frame{&v, v.cbegin()});
        return v.is_object() ? Shape::Object : Shape::Array;
    }
    return read_fail(invalid_type(unexpected_text(v), expecting));
}

ReadResult<std::optional<std::string>> ValueReader::next_key() {
    Frame& f = stack_.back();
    if (f.it == f.container->cend()) return std::optional<std::string>();
    current_ = &f.it.value();
    std::string key = f.it.key();
    ++f.it;
    return std::optional<std::string>(std::move(key));
}

ReadResult<bool> ValueReader::next_element() {
    Frame& f = stack_.back();
    if (f.it == f.container->cend()) return false;
    current_ = &*f.it;
    ++f.it;
    return true;
}

ReadResult<void> ValueReader::end(Shape shape, ReadResult<void> walked) {
    const Frame f = stack_.back();
    stack_.pop_back();
    ++remaining_depth_;
    if (!walked) return walked;
    // A record read from an array must use all of it.
    if (shape == Shape::Array && f.it != f.container->cend())
        return read_fail(invalid_length(f.container->size(), "fewer elements in array"));
    return {};
}

ReadResult<Number> ValueReader::number(std::string_view expecting) {
    const nlohmann::json& v = *current_;
    if (!is_number(v)) return read_fail(invalid_type(unexpected_text(v), expecting));
    Number n;
    if (v.is_number_unsigned()) {
        n.kind = Number::Kind::U64;
        n.u = v.get<std::uint64_t>();
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= 0) {
            n.kind = Number::Kind::U64;
            n.u = static_cast<std::uint64_t>(i);
        } else {
            n.kind = Number::Kind::I64;
            n.i = i;
        }
    } else {
        n.kind = Number::Kind::F64;
        n.f = v.get<double>();
    }
    return n;
}

ReadResult<bool> ValueReader::boolean(std::string_view expecting) {
    if (!current_->is_boolean()) return read_fail(invalid_type(unexpected_text(*current_), expecting));
    return current_->get<bool>();
}

ReadResult<std::string> ValueReader::string(std::string_view expecting) {
    if (!current_->is_string()) return read_fail(invalid_type(unexpected_text(*current_), expecting));
    return current_->get<std::string>();
}

ReadResult<bool> ValueReader::null() { return current_->is_null(); }

ReadResult<std::size_t> ValueReader::variant(std::span<const std::string_view> variants) {
    const nlohmann::json& v = *current_;
    const std::string* name = nullptr;
    const nlohmann::json* payload = nullptr;
    if (v.is_string()) {
        name = &v.get_ref<const std::string&>();
    } else if (v.is_object()) {
        // {"name": null} is one level, as in text.
        if (remaining_depth_ == 1) return read_fail(custom(std::string(msg::kRecursionLimit)));
        if (v.size() != 1) return read_fail(invalid_value("map", "map with a single key"));
        name = &v.begin().key();
        payload = &v.begin().value();
    } else {
        return read_fail(invalid_type(unexpected_text(v), "string or map"));
    }
    std::size_t index = variants.size();
    for (std::size_t k = 0; k < variants.size(); ++k)
        if (variants[k] == *name) index = k;
    if (index == variants.size()) return read_fail(unknown_variant(*name, variants));
    if (payload && !payload->is_null()) return read_fail(invalid_type(unexpected_text(*payload), "unit"));
    return index;
}

ReadResult<nlohmann::json> ValueReader::any() {
    if (!nests_within(*current_, remaining_depth_)) return read_fail(custom(std::string(msg::kRecursionLimit)));
    return *current_;
}

}  // namespace json
