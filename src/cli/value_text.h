// Readers of the typed option values, with the reasons the parser reports
// after "invalid value '{}' for '{}': ".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace cli {

// Decimal syntax only: optional sign, digits with an optional fraction and
// exponent ("1.", ".5", "1e3"), or inf / infinity / nan in any case. No
// blanks, no hexadecimal. Out-of-range values become infinities or zero.
tl::expected<double, std::string> read_f64(std::string_view text);
tl::expected<float, std::string> read_f32(std::string_view text);

// A word that reads as a negative number ("-120", "-.5", "-1e3"): after an
// option that takes a value it is that value, not an option.
bool is_negative_number(std::string_view word);

// Decimal digits with an optional plus sign, up to 18446744073709551615.
tl::expected<std::uint64_t, std::string> read_u64(std::string_view text);

}  // namespace cli
