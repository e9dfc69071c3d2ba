/*
 * Turns pasted text into typed lyric lines in one pass. classify_lines decodes the text to code
 * points, cuts it at line feeds and sorts each line into a section header, a skipped repeat mark,
 * a lyric or a line that yields nothing. One flag, set by the latest section header, carries from
 * line to line and decides whether lyrics count as chorus. The two public parse functions add ids
 * to that result, and the import variant also refuses empty or unfit results.
 */
#include "lyrics/parse_lyrics.h"

#include <algorithm>
#include <optional>

#include "lyrics/unicode_text.h"
#include "model/limits.h"
#include "model/uid.h"

namespace lyrics {
namespace {

using model::LineKind;
using uni::is_white_space;

// The words are views into text, so they hold just as long as its storage does.
std::vector<std::u32string_view> split_words(std::u32string_view text) {
    std::vector<std::u32string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_white_space(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !is_white_space(text[i])) ++i;
        // After trailing white space i equals start, and no empty word is added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The inner text of a whole-line bracket such as "[Chorus]", or nothing.
std::optional<std::u32string_view> bracket_label(std::u32string_view trimmed) {
    // The size test comes first: it keeps front() and back() off an empty view and stops a lone
    // bracket from serving as both ends.
    if (trimmed.size() < 2 || trimmed.front() != U'[' || trimmed.back() != U']') return std::nullopt;
    const auto inner = trimmed.substr(1, trimmed.size() - 2);
    // "[a] la [b]" also starts and ends with brackets, but its inner text "a] la [b" holds more of
    // them, so it is no label.
    if (inner.find_first_of(U"[]") != std::u32string_view::npos) return std::nullopt;
    const auto label = uni::trim(inner);
    if (label.empty()) return std::nullopt;
    return label;
}

// "[x2]", "[2x]", "[3]": at most one "x", at the front or else at the back.
bool is_repeat_mark(std::u32string_view lower) {
    // Expects lowercased text, so "X2" arrives as "x2". A bare "x" leaves nothing and fails; "x2x"
    // loses its front "x" and fails on the remaining "2x".
    std::u32string_view rest = lower;
    if (!rest.empty() && rest.front() == U'x') {
        rest.remove_prefix(1);
    } else if (!rest.empty() && rest.back() == U'x') {
        rest.remove_suffix(1);
    }
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

// Compares the whole first word: "chorus 2" opens a block, while "pre-chorus" and "chorus:" do
// not.
bool opens_chorus_block(std::u32string_view lower) {
    const auto words = split_words(lower);
    if (words.empty()) return false;
    return words.front() == U"chorus" || words.front() == U"refrain" || words.front() == U"hook";
}

// Drops bracketed asides ("[sing it]"), an unclosed "[" dropping the rest, and
// collapses white space runs to single spaces.
std::u32string strip_brackets(std::u32string_view line) {
    std::u32string kept;
    size_t depth = 0;
    for (char32_t c : line) {
        if (c == U'[') {
            ++depth;
        } else if (c == U']') {
            // The space keeps neighbours apart: "oh[hey]yeah" becomes "oh yeah". A stray "]" also
            // turns into a space, and the depth test keeps the unsigned counter from wrapping
            // below 0, which would drop the rest of the line.
            kept.push_back(U' ');
            if (depth > 0) --depth;
        } else if (depth == 0) {
            kept.push_back(c);
        }
    }
    std::u32string out;
    for (auto word : split_words(kept)) {
        if (!out.empty()) out.push_back(U' ');
        out.append(word);
    }
    return out;
}

char32_t ascii_lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }
bool is_ascii_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }

// "Ooooh", "Yeahhh": the same letter three times in a row.
bool has_letter_run(std::u32string_view text) {
    // Written as i + 2 < size because size - 2 would wrap for texts shorter than two. The
    // alphabetic tests keep "..." or "111" from counting as a run.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const char32_t a = text[i], b = text[i + 1], c = text[i + 2];
        if (ascii_lower(a) == ascii_lower(b) && ascii_lower(b) == ascii_lower(c) && uni::is_alphabetic(a) &&
            uni::is_alphabetic(b) && uni::is_alphabetic(c)) {
            return true;
        }
    }
    return false;
}

// "HEY", "OH NO": a short shout.
bool is_shout(std::u32string_view text) {
    // Text without case, such as "123", equals its own uppercase, hence the extra demand for an
    // ASCII capital.
    return split_words(text).size() <= 2 && uni::to_upper(text) == text &&
           std::any_of(text.begin(), text.end(), is_ascii_upper);
}

LineKind lyric_kind(std::u32string_view text, bool in_chorus_block) {
    // The block is asked first, so "HEY" under a chorus header stays Chorus rather than Adlib.
    if (in_chorus_block) return LineKind::Chorus;
    if (has_letter_run(text) || is_shout(text)) return LineKind::Adlib;
    return LineKind::Verse;
}

}  // namespace

std::vector<ParsedLine> classify_lines(std::string_view text, std::size_t max_lines, DroppedLines* dropped) {
    const std::u32string all = uni::decode(text);
    std::vector<ParsedLine> out;
    bool in_chorus_block = false;
    size_t start = 0;
    std::size_t number = 0;
    // With <=, a start equal to the size still gives one last, empty line; the next start is size
    // + 1 and ends the loop.
    while (start <= all.size() && out.size() < max_lines) {
        ++number;
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string_view line(all.data() + start, end - start);
        start = end + 1;

        while (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        if (const auto label = bracket_label(uni::trim(line))) {
            const std::u32string lower = uni::to_lower(*label);
            // Skipped before the flag is touched, so lyrics after "[Chorus]" and "[x2]" still
            // count as chorus. Other labels set it anew: "[Verse 1]" ends the block.
            if (is_repeat_mark(lower)) continue;
            in_chorus_block = opens_chorus_block(lower);
            out.push_back({uni::encode(*label), LineKind::Section});
            continue;
        }
        const std::u32string lyric = strip_brackets(line);
        if (lyric.empty()) {
            if (dropped != nullptr && !uni::trim(line).empty()) {
                // Just the stored examples are capped; count keeps rising beyond them.
                if (dropped->first.size() < DroppedLines::kKept)
                    dropped->first.push_back({number, uni::encode(line)});
                ++dropped->count;
            }
            continue;
        }
        out.push_back({uni::encode(lyric), lyric_kind(lyric, in_chorus_block)});
    }
    return out;
}

namespace {

std::vector<model::LyricLine> with_ids(std::vector<ParsedLine> parsed) {
    std::vector<model::LyricLine> lines;
    lines.reserve(parsed.size());
    for (auto& p : parsed) {
        model::LyricLine line;
        line.id = model::uid();
        line.text = std::move(p.text);
        line.kind = p.kind;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<model::LyricLine> parse_lyrics(std::string_view text) { return with_ids(classify_lines(text)); }

// dropped is filled during classification, so it holds its findings even when one of the checks
// below fails.
util::Result<std::vector<model::LyricLine>> parse_lyrics_to_import(std::string_view text, DroppedLines* dropped) {
    // One line past the limit is enough to refuse the text.
    auto lines = with_ids(classify_lines(text, model::kMaxLines + 1, dropped));
    if (lines.empty()) return util::fail("no lyric lines parsed from the input");
    TRY_VOID(model::check_lyric_lines(lines));
    return lines;
}

}  // namespace lyrics
