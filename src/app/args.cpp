/*
 * Reads typed command arguments from one JSON value and turns each mismatch into a message that
 * names the key and the command. The getters look a key up through find or required, check its
 * JSON type and range, and only then convert. The opt_ forms treat a missing key and an explicit
 * null alike, as no value. attach_base64_parts is a separate step that swaps numbered placeholders
 * for the text form Args::bytes decodes, so it has to run before the bytes are read.
 */
#include "app/args.h"

#include "app/json_text.h"
#include "json/reader.h"
#include "model/limits.h"
#include "store/base64.h"

namespace app {
namespace {

std::string invalid_type(const nlohmann::json& v, std::string_view expected) {
    return "invalid type: " + json::unexpected_text(v) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& v, std::string_view expected) {
    return "invalid value: " + json::unexpected_text(v) + ", expected " + std::string(expected);
}

// A non-negative JSON integer up to `max`, with the reader's explanation otherwise.
tl::expected<std::uint64_t, std::string> unsigned_integer(const nlohmann::json& v, std::uint64_t max,
                                                          std::string_view expected) {
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64 range would not survive the signed branch.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > max) return tl::unexpected(invalid_value(v, expected));
        return n;
    }
    if (v.is_number_integer()) {  // a signed integer: only its non-negative values fit
        const auto i = v.get<std::int64_t>();
        // The sign is checked before the cast: -1 would become 2^64 - 1, which passes when `max`
        // is UINT64_MAX, as it is for count.
        if (i < 0 || static_cast<std::uint64_t>(i) > max) return tl::unexpected(invalid_value(v, expected));
        return static_cast<std::uint64_t>(i);
    }
    // Floating-point numbers end here too, so 3.0 is refused although it is whole.
    return tl::unexpected(invalid_type(v, expected));
}

}  // namespace

const nlohmann::json* Args::find(std::string_view key) const {
    // Arguments that are not an object behave as if every key were missing. The pointer returned
    // otherwise points into args_ and lives no longer than it.
    if (!args_.is_object()) return nullptr;
    auto it = args_.find(key);
    return it == args_.end() ? nullptr : &*it;
}

tl::unexpected<std::string> Args::invalid(std::string_view key, const std::string& why) const {
    return tl::unexpected("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + why);
}

ArgResult<const nlohmann::json*> Args::required(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v)
        return invalid(key, "command " + command_ + " missing required key " + std::string(key));
    return v;
}

ArgResult<std::string> Args::text(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    if (!v->is_string()) return invalid(key, invalid_type(*v, "a string"));
    return v->get<std::string>();
}

ArgResult<std::optional<std::string>> Args::opt_text(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v || v->is_null()) return std::optional<std::string>();
    // A value that is present goes through text(), so a wrong type gives the same message as for a
    // required key.
    return text(key).map([](std::string s) { return std::optional<std::string>(std::move(s)); });
}

ArgResult<std::uint32_t> Args::u32(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    // The limit makes the cast below lossless: 4294967296 is refused rather than wrapping to 0.
    auto n = unsigned_integer(*v, 0xFFFFFFFFull, "u32");
    if (!n) return invalid(key, n.error());
    return static_cast<std::uint32_t>(*n);
}

ArgResult<std::optional<std::uint32_t>> Args::opt_u32(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v || v->is_null()) return std::optional<std::uint32_t>();
    return u32(key).map([](std::uint32_t n) { return std::optional<std::uint32_t>(n); });
}

ArgResult<std::uint64_t> Args::count(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    auto n = unsigned_integer(*v, UINT64_MAX, "usize");
    if (!n) return invalid(key, n.error());
    return *n;
}

ArgResult<double> Args::f64(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    // Integers are accepted as well, so 3 reads as 3.0.
    if (!v->is_number()) return invalid(key, invalid_type(*v, "f64"));
    return v->get<double>();
}

ArgResult<bool> Args::boolean(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    if (!v->is_boolean()) return invalid(key, invalid_type(*v, "a boolean"));
    return v->get<bool>();
}

ArgResult<std::optional<bool>> Args::opt_boolean(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v || v->is_null()) return std::optional<bool>();
    return boolean(key).map([](bool b) { return std::optional<bool>(b); });
}

ArgResult<std::vector<std::uint8_t>> Args::bytes(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    // Bytes come in two forms: an object holding base64 text, or an array with one number per
    // byte.
    if (v->is_object()) return base64_bytes(key, *v);
    if (!v->is_array()) return invalid(key, invalid_type(*v, "a sequence"));
    std::vector<std::uint8_t> out;
    out.reserve(v->size());
    for (const auto& item : *v) {
        // One item outside 0 to 255, or not an integer, refuses the whole argument; no partial
        // result is returned.
        auto n = unsigned_integer(item, 255, "u8");
        if (!n) return invalid(key, n.error());
        out.push_back(static_cast<std::uint8_t>(*n));
    }
    return out;
}

// The compact form of a file's bytes, {"base64": text} (see json_text.h).
ArgResult<std::vector<std::uint8_t>> Args::base64_bytes(std::string_view key, const nlohmann::json& v) const {
    const auto text = v.find(kBase64Key);
    // The object must hold this one key and nothing else. The test against end() comes before
    // `text` is dereferenced.
    if (v.size() != 1 || text == v.end() || !text->is_string())
        return invalid(key, invalid_type(v, "a sequence or {\"base64\": text}"));
    // get_ref borrows the text in place, which avoids a copy of what may be a whole file.
    auto decoded = store::decode_base64(text->get_ref<const std::string&>());
    if (!decoded) return invalid(key, "invalid base64 text");
    return std::move(*decoded);
}

ArgResult<model::Project> Args::project(std::string_view key) const {
    const nlohmann::json* v = APP_ARG(required(key));
    auto p = model::Project::deserialize_value(*v);
    // Two stages: this one refuses JSON that does not form a project, the next one a well-formed
    // project whose values are out of range.
    if (!p) return invalid(key, p.error().message());
    // The page is a door like any other: a value out of range goes no further.
    if (auto fits = model::check_project(*p); !fits) return invalid(key, fits.error().message());
    return std::move(*p);
}

ArgResult<std::optional<std::vector<model::LyricLine>>> Args::opt_lines(std::string_view key) const {
    const nlohmann::json* v = find(key);
    if (!v || v->is_null()) return std::nullopt;
    auto lines = model::deserialize_lines_value(*v);
    if (!lines) return invalid(key, lines.error().message());
    return std::move(*lines);
}

// Rewrites the arguments in place and looks only at their top level; placeholders nested deeper
// stay as they are. Values of another shape are passed over without an error.
void attach_base64_parts(nlohmann::json& args, std::vector<std::string>& parts) {
    if (!args.is_object()) return;
    for (auto& [key, value] : args.items()) {
        if (!value.is_object() || value.size() != 1) continue;
        const auto n = value.find("base64Part");
        if (n == value.end() || !n->is_number_integer()) continue;
        // Copied out now, because the assignment below destroys the object that `n` points into.
        const auto index = n->get<std::int64_t>();
        // A place that names no text is left as it is: Args::bytes refuses it.
        if (index < 1 || static_cast<std::uint64_t>(index) > parts.size()) continue;
        // The inner pair makes this an object with one key. The text is moved out of `parts`, so a
        // part can serve one placeholder only.
        value = {{kBase64Key, std::move(parts[static_cast<std::size_t>(index - 1)])}};
    }
}

}  // namespace app
