#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <map>

#include "text/shape_p.h"

namespace text::detail {
namespace {

// Combining marks, joiners and variation selectors form one cluster with the
// character they attach to; a cluster is set in one font whenever one has it
// all.
bool attaches_to_previous(UChar32 c) {
    if (c == 0x200C || c == 0x200D) return true;
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
    const auto category = u_charType(c);
    return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_COMBINING_SPACING_MARK;
}

// The index past the characters from `from` on that `keep` holds.
template <typename Keep>
std::int32_t skip_while(std::u16string_view text, std::int32_t from, Keep&& keep) {
    const auto length = static_cast<std::int32_t>(text.size());
    while (from < length) {
        std::int32_t next = from;
        UChar32 c;
        U16_NEXT(text.data(), next, length, c);
        if (!keep(c)) break;
        from = next;
    }
    return from;
}

// End of the cluster whose letter ends at `from`: the marks, joiners and
// selectors after it.
std::int32_t cluster_end(std::u16string_view text, std::int32_t from) {
    return skip_while(text, from, attaches_to_previous);
}

// End of the picture that starts with the cluster [start, end) when it is
// drawn as one emoji: a flag's second regional indicator, skin tones, tags,
// and the pictures joined to it by zero-width joiners, each with its marks.
std::int32_t picture_end(std::u16string_view text, std::int32_t start, std::int32_t end) {
    const auto length = static_cast<std::int32_t>(text.size());
    const auto next_char = [&](std::int32_t at, std::int32_t& after) {
        UChar32 c;
        after = at;
        U16_NEXT(text.data(), after, length, c);
        return c;
    };
    std::int32_t after = start;
    if (u_hasBinaryProperty(next_char(start, after), UCHAR_REGIONAL_INDICATOR)) {
        if (end < length && u_hasBinaryProperty(next_char(end, after), UCHAR_REGIONAL_INDICATOR))
            return cluster_end(text, after);
        return end;
    }
    while (end < length) {
        const UChar32 c = next_char(end, after);
        const bool joined = text[static_cast<std::size_t>(end - 1)] == 0x200D &&
                            u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC);
        const bool modifies = u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER) || (c >= 0xE0020 && c <= 0xE007F);
        if (!joined && !modifies) break;
        end = cluster_end(text, after);
    }
    return end;
}

// Whether the cluster [start, end), its letter ending at `from`, is composed
// as far as it goes and `font` has every mark of it (joiners and selectors
// need no glyph): the common case, where the cluster simply stays in its
// letter's font.
bool covers_rest(const RegisteredFont& font, std::u16string_view text, std::int32_t start, std::int32_t from,
                 std::int32_t end) {
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
    if (U_FAILURE(err) || unorm2_quickCheck(nfc, text.data() + start, end - start, &err) != UNORM_YES ||
        U_FAILURE(err))
        return false;
    while (from < end) {
        UChar32 c;
        U16_NEXT(text.data(), from, end, c);
        if (!font.covers(static_cast<std::uint32_t>(c)) && !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return false;
    }
    return true;
}

// A word is set in the requested font when it has all of the word's letters,
// else whole in the closest face that has them (word_fonts).
// Only a word no face can set whole takes a font per letter: the requested
// family, then the face closest to it that has the character
// (FontRegistry::closest_covering); a character none covers
// stays in the requested font (.notdef). White space stays in the font before
// it when that font has it, and so does a letter after one of its script set
// in a fallback font, so that the words of a fallback font keep their own
// spacing and one run. A letter with marks then goes, whole, to the first of
// these that has the letter and its marks (FontRegistry::cluster_fonts).
// A word of a fallback font stays in it even where the requested font has a
// stray letter of the same script (Montserrat's π inside a Greek word).
bool same_script(UChar32 a, UChar32 b) {
    UErrorCode err = U_ZERO_ERROR;
    const UScriptCode sa = uscript_getScript(a, &err), sb = uscript_getScript(b, &err);
    return U_SUCCESS(err) && sa == sb && sa != USCRIPT_COMMON && sa != USCRIPT_INHERITED;
}

int choose_font(FontRegistry& registry, int primary, UChar32 c, int previous, UChar32 previous_char) {
    if (previous >= 0 && attaches_to_previous(c)) return previous;
    const auto& fonts = registry.fonts();
    if (previous >= 0 && u_isUWhiteSpace(c) && fonts[previous].covers(static_cast<std::uint32_t>(c))) return previous;
    if (previous >= 0 && previous != primary && same_script(c, previous_char) &&
        fonts[previous].covers(static_cast<std::uint32_t>(c)))
        return previous;
    if (fonts[primary].covers(static_cast<std::uint32_t>(c))) return primary;
    if (u_isUWhiteSpace(c) || u_iscntrl(c)) return primary;
    const char32_t letter = static_cast<char32_t>(c);
    const int closest = registry.closest_covering(primary, std::u32string_view(&letter, 1));
    return closest >= 0 ? closest : primary;
}

// Index of the first white space at or after `from` that parts words, or
// the text's end. A line separator does not: a word too long for a row is
// broken into rows by them (its parts one word, set in one face).
std::int32_t next_white_space(std::u16string_view text, std::int32_t from) {
    return skip_while(text, from, [](UChar32 c) { return !u_isUWhiteSpace(c) || c == 0x2028; });
}

// The script of the first letter of `word` that has one; Common when none has.
UScriptCode word_script(std::u16string_view word) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(word.size());) {
        UChar32 c;
        U16_NEXT(word.data(), i, static_cast<std::int32_t>(word.size()), c);
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &err);
        if (U_SUCCESS(err) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED) return script;
    }
    return USCRIPT_COMMON;
}

// The words of `text` (runs between white space) with the font each is set
// in whole (-1: each letter finds its own). A Latin word goes alone: the
// embedded faces are Latin faces, and one that lacks a letter of a word
// keeps the words it has. The words of another script go together: a Latin
// face's few letters of it are strays (Anton's Σ, Montserrat's π), so when it
// lacks any letter of the script's words in the text, they are all set in
// the one face nearest it that has them all.
void word_fonts(FontRegistry& registry, int primary, std::u16string_view text, std::vector<Shaped::Word>& out) {
    out.clear();
    const auto length = static_cast<std::int32_t>(text.size());
    std::map<UScriptCode, std::u16string> by_script;
    std::vector<UScriptCode> scripts;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, length, c);
        if (u_isUWhiteSpace(c)) continue;
        const std::int32_t end = next_white_space(text, start);
        const std::u16string_view word = text.substr(start, end - start);
        const UScriptCode script = word_script(word);
        scripts.push_back(script);
        if (script != USCRIPT_LATIN && script != USCRIPT_COMMON) by_script[script].append(word).push_back(u' ');
        out.push_back({start, end, -1});
        i = end;
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        const auto together = by_script.find(scripts[k]);
        out[k].font = registry.word_font(primary, together != by_script.end()
                                                      ? std::u16string_view(together->second)
                                                      : text.substr(out[k].start, out[k].end - out[k].start));
    }
}

hb_script_t to_hb_script(UScriptCode code) {
    const char* name = uscript_getShortName(code);
    return name ? hb_script_from_string(name, -1) : HB_SCRIPT_COMMON;
}

// Script of each character, with Common and Inherited characters (spaces,
// digits, punctuation, marks) taking the script around them: the one before,
// or for a leading stretch the first one after.
void resolve_scripts(std::u16string_view text, std::vector<Shaped::CodepointInfo>& cps) {
    hb_script_t current = HB_SCRIPT_INVALID;
    std::size_t unresolved_from = 0;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        UChar32 c;
        std::int32_t i = cps[k].start;
        U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode code = uscript_getScript(c, &err);
        if (U_FAILURE(err) || code == USCRIPT_COMMON || code == USCRIPT_INHERITED) {
            cps[k].script = current;
            continue;
        }
        current = to_hb_script(code);
        for (; unresolved_from < k; ++unresolved_from)
            if (cps[unresolved_from].script == HB_SCRIPT_INVALID) cps[unresolved_from].script = current;
        unresolved_from = k + 1;
        cps[k].script = current;
    }
    for (auto& cp : cps)
        if (cp.script == HB_SCRIPT_INVALID) cp.script = HB_SCRIPT_COMMON;
}

void shape_item(const RegisteredFont& font, std::u16string_view text, Item& item, float size,
                float letter_spacing, hb_script_t script, hb_buffer_t* buffer, Shaped& out) {
    hb_buffer_clear_contents(buffer);
    // The whole text goes in as context so that shaping across item edges
    // (Arabic joining, for one) sees its neighbours.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned int>(item.start),
                        item.end - item.start);
    hb_buffer_set_direction(buffer, (item.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    // Bidi controls, joiners and the like give no glyph at all (rather than an
    // invisible one) so that per-letter animation counts only real letters.
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_shape(font.hb, buffer, nullptr, 0);

    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = size / font.units_per_em;

    item.glyph_begin = static_cast<std::uint32_t>(out.glyphs.size());
    for (unsigned int g = 0; g < count; ++g) {
        const auto cluster = static_cast<std::int32_t>(infos[g].cluster);
        if (is_hard_break_char(text[static_cast<std::size_t>(cluster)])) continue;
        ShapedGlyph glyph;
        glyph.id = infos[g].codepoint;
        glyph.cluster = cluster;
        glyph.x_offset = static_cast<float>(positions[g].x_offset) * scale;
        glyph.y_offset = -static_cast<float>(positions[g].y_offset) * scale;
        // Letter spacing goes once per cluster, after its last glyph: marks
        // stay on their base and the pen moves on by the spacing once.
        const bool cluster_end = g + 1 == count || infos[g + 1].cluster != infos[g].cluster;
        glyph.advance = static_cast<float>(positions[g].x_advance) * scale + (cluster_end ? letter_spacing : 0.0f);
        out.cluster_advance[static_cast<std::size_t>(cluster)] += glyph.advance;
        out.glyphs.push_back(glyph);
    }
    item.glyph_end = static_cast<std::uint32_t>(out.glyphs.size());
}

}  // namespace

bool is_hard_break_char(char16_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

void controls_to_spaces(std::u16string& text) {
    for (char16_t& c : text)
        if (c == u'\t') c = u' ';
}

void shape_text(FontRegistry& registry, int primary, std::u16string_view text, const UBiDiLevel* levels,
                float size, float letter_spacing, hb_buffer_t* buffer, Shaped& out) {
    out.items.clear();
    out.glyphs.clear();
    out.codepoints.clear();
    out.cluster_advance.assign(text.size(), 0.0f);

    const auto length = static_cast<std::int32_t>(text.size());
    int previous_font = -1;
    UChar32 previous_char = 0;
    word_fonts(registry, primary, text, out.words);
    std::size_t word = 0;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, length, c);
        while (word < out.words.size() && out.words[word].end <= start) ++word;
        const bool within = word < out.words.size() && out.words[word].start <= start;
        const int word_font = within ? out.words[word].font : -1;
        // Characters of a word that are not its letters (a symbol with no
        // colour font) may lack from the word's font and find their own.
        const bool in_word = word_font >= 0 &&
                             registry.fonts()[static_cast<std::size_t>(word_font)].covers(static_cast<std::uint32_t>(c));
        const std::int32_t end = cluster_end(text, i);
        const std::size_t base = out.codepoints.size();
        // An emoji is drawn in colour where the system has a colour emoji
        // font; the text after it starts afresh in the requested font.
        const std::int32_t picture = u_hasBinaryProperty(c, UCHAR_EMOJI) ? picture_end(text, start, end) : end;
        if (const int colour = registry.emoji_font(text.substr(start, picture - start)); colour >= 0) {
            for (std::int32_t k = start; k < picture;) {
                out.codepoints.push_back({k, colour, levels[k], HB_SCRIPT_INVALID});
                U16_FWD_1(text.data(), k, end);
            }
            previous_font = -1;
            i = picture;
            continue;
        }
        const int font = in_word ? word_font : choose_font(registry, primary, c, previous_font, previous_char);
        if (end == i || covers_rest(registry.fonts()[static_cast<std::size_t>(font)], text, start, i, end)) {
            for (std::int32_t k = start; k < end;) {
                out.codepoints.push_back({k, font, levels[k], HB_SCRIPT_INVALID});
                U16_FWD_1(text.data(), k, end);
            }
        } else {
            std::int32_t k = start;
            for (int cluster_font : registry.cluster_fonts(font, primary, text.substr(start, end - start))) {
                out.codepoints.push_back({k, cluster_font, levels[k], HB_SCRIPT_INVALID});
                U16_FWD_1(text.data(), k, end);
            }
        }
        previous_font = out.codepoints[base].font;
        previous_char = c;
        i = end;
    }
    resolve_scripts(text, out.codepoints);

    const auto& cps = out.codepoints;
    for (std::size_t k = 0; k < cps.size();) {
        std::size_t end = k + 1;
        while (end < cps.size() && cps[end].font == cps[k].font && cps[end].level == cps[k].level &&
               cps[end].script == cps[k].script)
            ++end;
        Item item;
        item.start = cps[k].start;
        item.end = end < cps.size() ? cps[end].start : length;
        item.font = cps[k].font;
        item.level = cps[k].level;
        shape_item(registry.fonts()[static_cast<std::size_t>(item.font)], text, item, size, letter_spacing,
                   cps[k].script, buffer, out);
        out.items.push_back(item);
        k = end;
    }
}

}  // namespace text::detail
