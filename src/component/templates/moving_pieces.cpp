#include "component/templates/moving_pieces.h"

#include <cstdint>

#include "component/templates/kit.h"
#include "component/templates/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

struct Range {
    char32_t first, last;
};
// Scripts whose letters join within a word: cursive scripts, and those whose
// letters hang from one headline.
constexpr Range kJoining[] = {
    {0x0600, 0x06FF}, {0x0700, 0x074F}, {0x0750, 0x077F}, {0x07C0, 0x07FF}, {0x0870, 0x08FF},
    {0x0900, 0x097F}, {0x0980, 0x09FF}, {0x0A00, 0x0A7F}, {0x1800, 0x18AF}, {0xA8E0, 0xA8FF},
    {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF},
};

bool joining(char32_t c) {
    for (const Range& r : kJoining)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

}  // namespace

bool joins_letters(std::string_view text) {
    // Every joining script lies in the two- and three-byte forms of UTF-8;
    // other bytes are stepped over one at a time.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]) & 0x3F; };
        const auto continues = [&](std::size_t k) {
            return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        };
        if ((b & 0xE0) == 0xC0 && continues(1)) {
            if (joining(static_cast<char32_t>(((b & 0x1F) << 6) | next(1)))) return true;
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && continues(1) && continues(2)) {
            if (joining(static_cast<char32_t>(((b & 0x0F) << 12) | (next(1) << 6) | next(2)))) return true;
            i += 3;
        } else {
            ++i;
        }
    }
    return false;
}

MovingPieces moving_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    MovingPieces out;
    out.lead.resize(glyphs.size());
    out.pivot.resize(glyphs.size());
    if (!joins_letters(text)) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            out.lead[i] = carrier_of(glyphs, i);
            out.pivot[i] = carrier_pivot(glyphs[out.lead[i]], glyphs[i]);
        }
        return out;
    }
    // Each word whole (word_spans starts a word at each row), its trailing
    // white space with it; the pivot is the middle of its inked glyphs, the
    // lead its glyph read first (the rightmost of a right-to-left word).
    const ReadingOrder order(glyphs);
    for (const GlyphSpan& word : word_spans(glyphs)) {
        if (word.first >= glyphs.size()) continue;
        const std::size_t last = word.last < glyphs.size() ? word.last : glyphs.size() - 1;
        double x0 = 0, x1 = 0;
        bool any = false;
        std::size_t first_read = word.first;
        for (std::size_t i = word.first; i <= last; ++i) {
            if (glyphs[i].space) continue;
            const double a = glyphs[i].x, b = glyphs[i].x + glyphs[i].advance;
            x0 = any ? num::min(x0, a) : a;
            x1 = any ? num::max(x1, b) : b;
            if (!any || order[i] < order[first_read]) first_read = i;
            any = true;
        }
        const text::PlacedGlyph& lead = glyphs[first_read];
        if (!any) x0 = lead.x, x1 = lead.x + lead.advance;
        for (std::size_t i = word.first; i <= last; ++i) {
            out.lead[i] = first_read;
            out.pivot[i] = {(x0 + x1) / 2 - (glyphs[i].x + glyphs[i].advance / 2), lead.y - glyphs[i].y};
        }
    }
    return out;
}

}  // namespace component::templates::kit
