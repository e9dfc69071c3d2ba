// The letters a line must show: its inked glyphs as each embedded font sets
// them, in both cases, counted, so that a reading of a frame can be checked
// for every letter of the line whatever font and case the member draws in.
// A letter is counted whatever form its font gives it where a word too long
// for a row is broken: a script face sets the letter before the hyphen in
// its final form, and that is the same letter to a reader.
#pragma once

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "component/templates/kit/reveal.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace template_test {

using GlyphKey = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id
using Counts = std::map<GlyphKey, int>;

struct LetterSets {
    std::vector<Counts> sets;             // by letter: the glyph standing for it
    std::map<GlyphKey, GlyphKey> letter;  // a glyph of another form of a letter, to the one standing for it

    GlyphKey letter_of(GlyphKey key) const {
        const auto it = letter.find(key);
        return it == letter.end() ? key : it->second;
    }
};

namespace letter_sets_detail {

constexpr std::u16string_view kRowEnd = u"\u2028";

// `line` with a row end (after `hyphen`) after every other letter of each
// word, from its first (`odd` false) or its second; and each of the line's
// UTF-16 indices where it lies in the result.
inline std::pair<std::string, std::vector<std::int32_t>> broken_everywhere(const std::string& line,
                                                                          std::u16string_view hyphen, bool odd) {
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(line);
    std::u16string out;
    std::vector<std::int32_t> moved;
    std::size_t from = 0, in_word = 0;
    const auto ends = component::templates::kit::letter_ends(line);
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const icu::UnicodeString letter = icu::UnicodeString::fromUTF8(line.substr(from, ends[k] - from));
        const bool space = letter.length() > 0 && u_isUWhiteSpace(letter.char32At(0));
        for (std::int32_t u = 0; u < letter.length(); ++u) {
            moved.push_back(static_cast<std::int32_t>(out.size()));
            out.push_back(letter.charAt(u));
        }
        in_word = space ? 0 : in_word + 1;
        const bool next_in_word = k + 1 < ends.size() && !u_isUWhiteSpace(icu::UnicodeString::fromUTF8(
                                                             line.substr(ends[k], ends[k + 1] - ends[k]))
                                                                                .char32At(0));
        if (!space && next_in_word && in_word % 2 == (odd ? 0u : 1u)) (out += hyphen) += kRowEnd;
        from = ends[k];
    }
    std::string utf8;
    icu::UnicodeString(out.data(), static_cast<std::int32_t>(out.size())).toUTF8String(utf8);
    if (moved.size() != static_cast<std::size_t>(units.length())) moved.clear();
    return {utf8, moved};
}

// The glyphs of each of a layout's inked clusters, and where every cluster
// (white space too) starts, by UTF-16 index in the laid-out text.
struct Clusters {
    std::map<std::int32_t, std::vector<GlyphKey>> inked;
    std::set<std::int32_t> starts;

    explicit Clusters(const text::Layout& layout) {
        for (const auto& g : text::placed_glyphs(layout)) {
            starts.insert(g.cluster);
            const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
            if (!g.space && shape && !shape->path.empty()) inked[g.cluster].push_back({g.font.id, g.glyph_id});
        }
    }

    // Where the cluster starting at `at` ends: the next one's start, or `length`.
    std::int32_t end_of(std::int32_t at, std::int32_t length) const {
        const auto next = starts.upper_bound(at);
        return next == starts.end() ? length : *next;
    }
};

// The representative of `key` among the glyphs joined with it.
inline GlyphKey root(std::map<GlyphKey, GlyphKey>& joined, GlyphKey key) {
    for (auto it = joined.find(key); it != joined.end() && it->second != key; it = joined.find(key)) key = it->second;
    return key;
}

}  // namespace letter_sets_detail

// The line's inked glyphs in each embedded font, both cases, as counts: the
// template's own font and case is the one closest to what it draws. A glyph
// that a letter takes where a row of its word ends or begins (its word
// broken with a hyphen or without) counts as the glyph it has in the
// unbroken line, where both are one glyph.
inline const LetterSets& letter_sets(text::FontCtx& fonts, const std::string& line) {
    namespace d = letter_sets_detail;
    static std::map<std::string, LetterSets> cache;
    auto it = cache.find(line);
    if (it != cache.end()) return it->second;
    // A broken line's letters are found by the line's indices: where the
    // layout reads the text as given (composed; casing keeping its length).
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(line);
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    const bool composed = U_SUCCESS(err) && nfc->isNormalized(units, err) && U_SUCCESS(err);
    const bool upper_keeps_length = icu::UnicodeString(units).toUpper().length() == units.length();
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> broken;
    if (composed)
        for (const std::u16string_view hyphen : {std::u16string_view(u"-"), std::u16string_view()})
            for (const bool odd : {false, true}) broken.push_back(d::broken_everywhere(line, hyphen, odd));

    LetterSets out;
    std::map<GlyphKey, GlyphKey> joined;
    std::vector<d::Clusters> whole;
    for (const auto& [key, family] : fonts.families())
        for (const bool upper : {false, true}) {
            whole.emplace_back(fonts.layout(line, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f));
            if (upper && !upper_keeps_length) continue;
            for (const auto& [variant, moved] : broken) {
                if (moved.empty()) continue;
                const d::Clusters parts(fonts.layout(variant, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f));
                const auto length = static_cast<std::int32_t>(moved.size());
                const std::int32_t variant_length = icu::UnicodeString::fromUTF8(variant).length();
                for (const auto& [cluster, glyphs] : whole.back().inked) {
                    if (glyphs.size() != 1 || cluster < 0 || cluster >= length) continue;
                    const std::int32_t at = moved[static_cast<std::size_t>(cluster)];
                    const auto other = parts.inked.find(at);
                    if (other == parts.inked.end() || other->second.size() != 1) continue;
                    // The same letters on both sides: a ligature broken by a
                    // row end is not one of its letters.
                    const std::int32_t end = whole.back().end_of(cluster, length);
                    if (parts.end_of(at, variant_length) != moved[static_cast<std::size_t>(end - 1)] + 1) continue;
                    const GlyphKey a = d::root(joined, glyphs[0]), b = d::root(joined, other->second[0]);
                    if (a != b) joined[std::max(a, b)] = std::min(a, b);
                }
            }
        }
    for (const auto& [key, next] : joined) out.letter[key] = d::root(joined, key);
    for (const auto& clusters : whole) {
        Counts counts;
        for (const auto& [cluster, glyphs] : clusters.inked)
            for (const auto& g : glyphs) ++counts[out.letter_of(g)];
        out.sets.push_back(std::move(counts));
    }
    return cache.emplace(line, std::move(out)).first->second;
}

// How many of the line's letters `shown` lacks, against the closest set.
inline int missing(const LetterSets& letters, const Counts& glyphs) {
    Counts shown;
    for (const auto& [key, n] : glyphs) shown[letters.letter_of(key)] += n;
    int fewest = 1 << 30;
    for (const auto& set : letters.sets) {
        int n = 0;
        for (const auto& [key, want] : set) {
            const auto it = shown.find(key);
            n += std::max(0, want - (it == shown.end() ? 0 : it->second));
        }
        fewest = std::min(fewest, n);
    }
    return fewest;
}

}  // namespace template_test
