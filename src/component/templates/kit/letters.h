// The reader's letters and the line breaker's ends in a line's text, by ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace component::templates::kit {

// Where each letter of `text` ends, in bytes: ICU's user-perceived
// characters, a letter with its marks (a vowel sign written before its
// consonant too; a consonant stacked under another by Khmer's coeng with
// it). A typed reveal shows whole letters. Where ICU cannot read
// the text it is one letter, never split inside a sequence.
std::vector<std::size_t> letter_ends(std::string_view text);

// Where the line breaker may end a row within `text`, in bytes (after the
// "la-" of "la-la"), the text's end included; read as letter_ends is.
std::vector<std::size_t> line_break_ends(std::string_view text);

// The first `end` bytes of `text` (a line typed so far), set as the whole
// line reads them. The bidi algorithm gives signs at the cut's end that have
// no direction of their own (an apostrophe, a comma) the paragraph's
// direction, and so sets them at its far end, where the whole line runs them
// with the letters either side of them the other way: "you'" typed in an
// Urdu line would show its apostrophe left of "that". A zero-width mark of
// that way then follows them (the shaper draws nothing for it); a space
// after them, which shows nothing, is left where it falls.
std::string typed_text(std::string_view text, std::size_t end);

}  // namespace component::templates::kit
