// Strict validation of a configuration, reporting every problem at once.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "schema/options.h"
#include "schema/schema.h"
#include "util/numeric.h"

namespace schema {
namespace {

// A number in plain decimal notation, as users read it in a message: the
// shortest digits that read back as the same double, never an exponent, no
// fractional part on whole numbers ("-1", "2.5", "0.0000001", "1000000").
std::string plain_decimal(double v) {
    if (!std::isfinite(v)) return num::shortest(v);
    // The shortest scientific form of a double takes at most 24 characters, so to_chars cannot run
    // out of room.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "-d.ddde+XX"
    const auto e_pos = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_pos);
    // atoi needs a terminated string, which a view into buf is not, hence the copy. It accepts the
    // plus sign: "+06" gives 6.
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

    std::string out;
    if (!mantissa.empty() && mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    // The decimal point sits after `point` digits.
    const long point = static_cast<long>(exponent) + 1;
    const long n = static_cast<long>(digits.size());
    // Example: 0.0000001 is "1e-07", so point is -6 and six zeros go between "0." and the digit 1.
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= n) {
        // Example: 1000000 is "1e+06", so point is 7 with one digit, and six zeros follow. Zero is
        // "0e+00", which gives "0".
        out += digits;
        out.append(static_cast<std::size_t>(point - n), '0');
    } else {
        // Example: 12.5 is "1.25e+01", so the digits "125" are cut after two.
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

std::string join(const auto& items, auto text_of) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += text_of(item);
    }
    return out;
}

std::string got(const char* expected, const nlohmann::json& value) {
    return std::string(expected) + ", got " + json::dump(value);
}

// The accepted value of `field`, or the problem text when `value` does not fit.
tl::expected<nlohmann::json, std::string> check(const Field& field, const nlohmann::json& value) {
    switch (field.control) {
        case ControlKind::Slider: {
            if (!value.is_number()) return tl::unexpected(got("expected a number", value));
            const double v = value.get<double>();
            // The bounds are tested before finiteness, so infinity on a slider with a maximum is
            // reported as above it. NaN compares false with both bounds and falls through to the
            // finiteness test.
            if (field.min && v < *field.min)
                return tl::unexpected(plain_decimal(v) + " is below the minimum " + plain_decimal(*field.min));
            if (field.max && v > *field.max)
                return tl::unexpected(plain_decimal(v) + " is above the maximum " + plain_decimal(*field.max));
            if (!std::isfinite(v)) return tl::unexpected(std::string("not a finite number"));
            // Stored as a double even when an integer was given, as resolve does.
            return nlohmann::json(v);
        }
        case ControlKind::Toggle:
            if (!value.is_boolean()) return tl::unexpected(got("expected true/false", value));
            return value;
        case ControlKind::Select: {
            if (!value.is_string()) return tl::unexpected(got("expected a string option", value));
            const auto& s = value.get_ref<const std::string&>();
            if (!detail::is_option(field, s)) {
                // Stands in for an absent options list, so the message then names no valid
                // options. Being a const object of the same type, it lets the conditional below
                // yield a reference without copying the list.
                static const std::vector<SelectOption> none;
                const auto valid = join(field.options ? *field.options : none,
                                        [](const SelectOption& o) -> const std::string& { return o.value; });
                return tl::unexpected("invalid option `" + s + "` (valid: " + valid + ")");
            }
            return value;
        }
        case ControlKind::Color:
        case ControlKind::Text:
            if (!value.is_string()) return tl::unexpected(got("expected a string", value));
            return value;
    }
    return value;
}

bool has_field(const std::vector<Field>& fields, const std::string& key) {
    for (const auto& f : fields)
        if (f.key == key) return true;
    return false;
}

}  // namespace

// Works in two passes, first over the given keys to find unknown ones, then over the schema's
// fields to check values. Problems gather in one list across both, so a bad value does not hide
// later ones.
Validation ConfigSchema::validate(const nlohmann::json& config) const {
    if (!config.is_object()) return tl::unexpected(std::vector<std::string>{"config must be a JSON object"});

    std::vector<std::string> problems;
    // Joined once up front, since each unknown key's message repeats the whole list.
    const auto known = join(fields, [](const Field& f) -> const std::string& { return f.key; });
    // nlohmann's object iterates its keys in ascending byte order.
    for (const auto& [key, value] : config.items()) {
        if (has_field(fields, key)) continue;
        problems.push_back("unknown field `" + key + "` (known fields: " + known + ")");
    }

    auto out = nlohmann::json::object();
    for (const auto& f : fields) {
        const auto it = config.find(f.key);
        if (it == config.end()) {
            // A missing key is no problem: the default goes in as it is, without passing through
            // check.
            out[f.key] = f.default_value;
            continue;
        }
        // Holds either the value to store or the problem text, which gets the field's key in
        // front.
        auto accepted = check(f, *it);
        if (accepted)
            out[f.key] = std::move(*accepted);
        else
            problems.push_back("field `" + f.key + "`: " + accepted.error());
    }

    // A single problem discards the whole object, including the values already accepted into out.
    if (!problems.empty()) return tl::unexpected(std::move(problems));
    return out;
}

}  // namespace schema
