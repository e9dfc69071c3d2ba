/*
 * Remembers, separately for each thread, the answers already worked out about a laid-out line. A
 * question goes to known(), which looks up the layout and then scans its facts; after a miss the
 * caller works out the answer and hands it to keep(), which looks the layout up again and makes
 * room if it must. Both go through find(), where a hit stamps the layout with the clock, so even
 * reading puts off the layout's removal.
 */
#include "component/templates/kit/layout_facts.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace component::templates::kit::layout_facts_detail {

namespace {

// Layouts a thread keeps the facts of: a member's frame reads its line laid
// out once or twice, and the reading of its room a few layouts more.
constexpr std::size_t kLayouts = 16;

// `what` is compared by address alone; the text is an owned copy, since the view passed in may not
// outlive the call.
struct Fact {
    const void* what;
    std::string text;
    Found found;
};

struct Layout {
    std::uint64_t hash = 0;
    std::vector<text::PlacedGlyph> glyphs;
    std::vector<Fact> facts;
    std::uint64_t used = 0;
};

struct Kept {
    std::vector<Layout> layouts;
    std::uint64_t clock = 0;
    std::size_t last = 0;  // the layout last asked about: a frame asks of one layout many times in a row
};

Kept& kept() {
    thread_local Kept k;
    return k;
}

void mix(std::uint64_t& h, std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL + (h >> 29); }

// variation_coords take no part, so layouts that differ only there share a hash and are told apart
// by holds().
std::uint64_t hash_of(std::span<const text::PlacedGlyph> glyphs) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ glyphs.size();
    for (const auto& g : glyphs) {
        mix(h, std::bit_cast<std::uint64_t>(g.x));
        mix(h, std::bit_cast<std::uint64_t>(g.y));
        mix(h, std::bit_cast<std::uint64_t>(g.advance));
        mix(h, (std::uint64_t{g.glyph_id} << 32) ^ std::bit_cast<std::uint32_t>(g.font_size));
        // Three fields share one word: row 1 on a space sets bits 33 and 32, above the cluster's
        // 32 bits.
        mix(h, (std::uint64_t{g.row} << 33) ^ (std::uint64_t{g.space} << 32) ^ static_cast<std::uint32_t>(g.cluster));
        mix(h, g.font.id);
    }
    return h;
}

bool same(const text::PlacedGlyph& a, const text::PlacedGlyph& b) {
    return a.x == b.x && a.y == b.y && a.advance == b.advance && a.glyph_id == b.glyph_id &&
           a.font_size == b.font_size && a.space == b.space && a.row == b.row && a.cluster == b.cluster &&
           a.font == b.font && a.variation_coords == b.variation_coords;
}

bool holds(const Layout& l, std::span<const text::PlacedGlyph> glyphs) {
    return std::equal(l.glyphs.begin(), l.glyphs.end(), glyphs.begin(), glyphs.end(), same);
}

Layout* find(Kept& k, std::uint64_t hash, std::span<const text::PlacedGlyph> glyphs) {
    for (std::size_t i = 0; i < k.layouts.size(); ++i) {
        Layout& l = k.layouts[i];
        if (l.hash == hash && holds(l, glyphs)) {
            l.used = ++k.clock;
            k.last = i;
            return &l;
        }
    }
    return nullptr;
}

// The layout of `glyphs`, the one last asked about compared first, whole,
// before any other is hashed.
Layout* find(Kept& k, std::span<const text::PlacedGlyph> glyphs) {
    // The bound matters while the store is empty: `last` is then 0 and there is no layout 0.
    if (k.last < k.layouts.size() && holds(k.layouts[k.last], glyphs)) {
        k.layouts[k.last].used = ++k.clock;
        return &k.layouts[k.last];
    }
    return find(k, hash_of(glyphs), glyphs);
}

}  // namespace

// Null stands for an unknown layout and an unknown fact alike. The shared pointer returned keeps
// the fact alive even if its layout is dropped later.
Found known(const void* what, std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    Kept& k = kept();
    const Layout* l = find(k, glyphs);
    if (!l) return nullptr;
    for (const Fact& f : l->facts)
        if (f.what == what && f.text == text) return f.found;
    return nullptr;
}

void keep(const void* what, std::string_view text, std::span<const text::PlacedGlyph> glyphs, Found found) {
    Kept& k = kept();
    Layout* l = find(k, glyphs);
    if (!l) {
        if (k.layouts.size() < kLayouts) {
            l = &k.layouts.emplace_back();
        } else {
            // The layout asked about longest ago makes way.
            l = &*std::min_element(k.layouts.begin(), k.layouts.end(),
                                   [](const Layout& a, const Layout& b) { return a.used < b.used; });
            *l = Layout{};
        }
        // find() sets `last` only on a hit, so a layout just stored has to be marked here.
        k.last = static_cast<std::size_t>(l - k.layouts.data());
        l->hash = hash_of(glyphs);
        l->glyphs.assign(glyphs.begin(), glyphs.end());
        l->used = ++k.clock;
    }
    // An answer already held for the same question and text is replaced, so each pair appears once
    // per layout.
    for (Fact& f : l->facts)
        if (f.what == what && f.text == text) {
            f.found = std::move(found);
            return;
        }
    l->facts.push_back({what, std::string(text), std::move(found)});
}

}  // namespace component::templates::kit::layout_facts_detail
