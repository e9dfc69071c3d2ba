// Impact pack: the manifest of the ten members and tables of cases asserted
// on the recorded scene: accent shapes, scales about the centre, the slide.
#include "component/templates/pack_impact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "anim/spring.h"
#include "component/registry.h"
#include "component/member_records.h"
#include "component/templates/kit/arriving_beneath.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/rest_frame.h"
#include "component/templates/kit/safe_area.h"
#include "every_frame.h"
#include "line_fixture.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace ki = component::templates::pack_impact;
using model::LineKind;
using scene::Affine;
using template_test::Line;
using template_test::timed;

enum Member : std::size_t { Zoom, Shock, Strobe, Bass, StampM, Kick, Slide, Punch, HammerM, Explode };

struct ManifestRow {
    const char* id;
    const char* name;
    const char* preview;
    const char* accent;
    std::vector<std::string> tags;
    const char* font;
    const char* own;  // own defaults, JSON
    std::vector<std::string> labels;
};

TEST(ImpactPackManifest, MembersInRegistryOrder) {
    const ManifestRow rows[] = {
        {"im-zoom-slam", "Zoom Slam", "SLAM", "#ff3b00",
         {"mood:aggressive", "mood:epic", "energy:high", "format:music", "topic:party"}, "anton",
         R"({"overshoot":2.4,"shake":8,"sharpness":8})", {"Overshoot scale", "Screen shake px", "Kick sharpness"}},
        {"im-shockwave", "Shockwave", "BOOM", "#f97316",
         {"mood:epic", "mood:euphoric", "energy:high", "format:music", "topic:party"}, "bebas",
         R"({"ringSize":400,"ringWidth":6,"punchScale":0.12,"sharpness":7})",
         {"Max ring radius", "Ring stroke width", "Punch scale", "Kick sharpness"}},
        {"im-strobe-bars", "Strobe Bars", "STROBE", "#facc15",
         {"mood:euphoric", "mood:aggressive", "energy:high", "format:music", "topic:party"}, "teko",
         R"({"barHeight":14,"barCount":3,"barGap":28,"sharpness":6})",
         {"Bar height", "Bar count", "Bar gap", "Kick sharpness"}},
        {"im-bass-drop", "Bass Drop", "DROP", "#c084fc",
         {"mood:dark", "mood:aggressive", "energy:high", "format:music", "topic:street"}, "anton",
         R"({"squash":0.45,"jolt":18,"sharpness":9})", {"Squash amount", "Downward jolt px", "Kick sharpness"}},
        {"im-stamp", "Stamp", "STAMP", "#fb923c", {"mood:gritty", "mood:epic", "energy:high", "format:music"}, "bebas",
         R"({"startScale":2,"ringSize":280,"damping":20})", {"Entry scale", "Impact ring size", "Spring damping"}},
        {"im-kick-flash", "Kick Flash", "FLASH", "#fbbf24",
         {"mood:euphoric", "mood:aggressive", "energy:high", "format:music", "topic:city"}, "archivo",
         R"({"flashScale":0.15,"sharpness":8,"glowSize":30})", {"Flash scale", "Kick sharpness", "Glow blur"}},
        {"im-slide-slam", "Slide Slam", "SLIDE", "#38bdf8",
         {"mood:aggressive", "mood:focused", "energy:high", "format:music"}, "oswald",
         R"({"slideDir":1,"overshoot":24,"damping":14})",
         {"Slide direction (1=left, -1=right)", "Overshoot px", "Spring damping"}},
        {"im-punch-zoom", "Punch Zoom", "PUNCH", "#e879f9",
         {"mood:aggressive", "mood:euphoric", "energy:high", "format:music"}, "bebas",
         R"({"zoomPeak":1.35,"zoomSharp":5,"colorFlash":0.4})", {"Zoom peak scale", "Punch sharpness", "Color flash"}},
        {"im-hammer", "Hammer", "BANG", "#f43f5e",
         {"mood:aggressive", "mood:gritty", "energy:high", "format:music", "topic:street"}, "anton",
         R"({"dropHeight":260,"stagger":1.4,"bounce":6,"impactFlash":0.6})",
         {"Drop height px", "Hammer stagger", "Bounce damping", "Impact flash"}},
        {"im-explode-hold", "Explode Hold", "BURST", "#4ade80",
         {"mood:epic", "mood:euphoric", "energy:high", "format:music"}, "bebas",
         R"({"burstScale":1.8,"reBurst":0.1,"sharpness":7,"glowSize":40})",
         {"Burst scale", "Re-burst scale", "Kick sharpness", "Glow blur"}},
    };
    const auto members = ki::members();
    ASSERT_EQ(members.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.id);
        const auto t = component::template_by_id(members[i].meta.id);
        const auto meta = t->meta();
        EXPECT_EQ(meta.id, r.id);
        EXPECT_EQ(meta.name, r.name);
        EXPECT_EQ(meta.category, "Impact");
        EXPECT_EQ(meta.accent, r.accent);
        EXPECT_EQ(meta.preview_text, r.preview);
        EXPECT_EQ(meta.tags, r.tags);
        EXPECT_FALSE(meta.description.empty());

        const auto schema = t->schema();
        const auto base = component::schema_of(kit::base_rows(r.font, true, r.accent));
        ASSERT_EQ(schema.fields.size(), base.fields.size() + r.labels.size());
        for (std::size_t f = 0; f < base.fields.size(); ++f) EXPECT_EQ(schema.fields[f], base.fields[f]);
        auto defaults = base.default_config();
        defaults.update(nlohmann::json::parse(r.own));
        EXPECT_EQ(schema.default_config(), defaults);
        for (std::size_t f = 0; f < r.labels.size(); ++f) {
            EXPECT_EQ(schema.fields[base.fields.size() + f].label, r.labels[f]);
            EXPECT_EQ(schema.fields[base.fields.size() + f].control, schema::ControlKind::Slider);
        }
    }
    EXPECT_EQ(component::template_by_id(members[Slide].meta.id)->schema().fields[6].step, 2);
    EXPECT_EQ(component::template_by_id(members[Slide].meta.id)->schema().fields[6].min, -1);
    EXPECT_EQ(component::template_by_id(members[Explode].meta.id)->schema().fields[9].group, "Style");
    EXPECT_EQ(component::template_by_id(members[HammerM].meta.id)->meta().description,
              "Each letter drops from above and hammers onto the baseline with staggered timing locked to the beat, "
              "building a percussive reveal.");

    const auto all = component::all_templates();
    std::size_t at = 0;
    while (at < all.size() && all[at]->meta().id != "im-zoom-slam") ++at;
    ASSERT_LE(at + 10, all.size());
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(all[at + i]->meta().id, rows[i].id);
    EXPECT_EQ(all[at - 1]->meta().id, "k-spin-in");
}

class ImpactDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(std::size_t member, std::uint32_t frame, LineKind kind = LineKind::Chorus, const char* text = "HIT") {
        Line l{fonts, timed(text, kind, 120)};
        l.config = component::template_by_id(ki::members()[member].meta.id)->schema().default_config();
        l.frame_in_line = frame;
        l.line_frames = 120;
        return l;
    }
    scene::Scene draw(std::size_t member, const Line& l) {
        scene::Scene s;
        component::template_by_id(ki::members()[member].meta.id)->draw_line(s, l.ctx());
        return s;
    }
};

template <class T>
std::vector<T> all_of(const scene::Scene& s) {
    std::vector<T> out;
    for (const auto& c : s.commands())
        if (const auto* v = std::get_if<T>(&c)) out.push_back(*v);
    return out;
}

TEST_F(ImpactDraw, SectionLinesAreTheKitLabel) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        const auto l = line(m, 9, LineKind::Section, "Drop");
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
    }
}

// Nothing draws on the first frame: Hammer's letters wait unseen for their
// turn and fade in as they fall.
TEST_F(ImpactDraw, FirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
    }
}

// Hammer's letters drop from above: on every frame of the line each letter
// drawn is at or above its place, and a letter whose turn has not come is
// not drawn, so no waiting letter lies over the rows that have landed.
TEST_F(ImpactDraw, HammerDropsFromAboveInTurn) {
    auto l = line(HammerM, 0, LineKind::Verse, "Hammer it down on the beat and hold it there");
    // Every letter at its place, as laid out with the room the motion keeps.
    auto landed = l;
    landed.frame_in_line = 99;
    const auto glyphs = all_of<scene::DrawGlyphs>(draw(HammerM, landed));
    std::size_t most = 0;
    for (std::uint32_t f = 0; f < 90; ++f) {
        l.frame_in_line = f;
        const auto runs = all_of<scene::DrawGlyphs>(draw(HammerM, l));
        // Drawn in order from the first letter: the letters shown are those whose turn has come.
        ASSERT_LE(runs.size(), glyphs.size());
        EXPECT_GE(runs.size(), most) << f;
        most = std::max(most, runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // The letter drawn: the glyph of its id at its place across.
            const auto& t = runs[i].run.transform;
            double rest = -1e300;
            for (const auto& g : glyphs)
                if (g.run.glyphs[0].id == runs[i].run.glyphs[0].id && std::fabs(t.e - g.run.transform.e) < 1e-6)
                    rest = g.run.transform.f;
            EXPECT_LE(t.f, rest + 0.05) << f << " " << i;  // the landed frame may still ring by a hair
        }
        if (f == 3) EXPECT_LT(runs.size(), glyphs.size() / 2);
    }
    EXPECT_EQ(most, glyphs.size());
}

// Hammer's letters fall onto their places and bounce back up off them: from
// one frame to the next a letter either falls lower or stays within the
// bounce's reach of its place (half an em). A letter whose stagger set its
// landing between two frames was drawn past its place as if still falling,
// so it jumped back up by the spring's overshoot times the drop height for a
// frame (over an em on the softer bounces).
TEST_F(ImpactDraw, HammerLettersNeverJumpBackUpAsTheyLand) {
    // Each glyph by its font, id and place across (the fall moves it down only).
    using Key = std::tuple<std::uint64_t, std::uint32_t, long>;
    struct Drawn {
        double y, em;
    };
    // The default bounce, and a softer one whose spring passes its place
    // early between its second and third frames.
    for (const double bounce : {6.0, 4.0}) {
        SCOPED_TRACE(bounce);
        auto l = line(HammerM, 0, LineKind::Verse, "Hammer it down on the beat and hold it there");
        l.config["bounce"] = bounce;
        const auto drawn = [&](std::uint32_t frame) {
            l.frame_in_line = frame;
            std::map<Key, Drawn> out;
            for (const auto& run : all_of<scene::DrawGlyphs>(draw(HammerM, l)))
                for (const auto& g : run.run.glyphs) {
                    const scene::Point at = run.run.transform.apply({g.x, g.y});
                    out[{run.run.font.id, g.id, std::lround(at.x * 100)}] = {
                        at.y, run.run.font_size * std::fabs(run.run.transform.d)};
                }
            return out;
        };
        const auto rest = drawn(kit::rest_frame(l.line_frames));
        ASSERT_FALSE(rest.empty());
        std::map<Key, double> height;  // above its place, on the frame before
        for (std::uint32_t f = 0; f < 60; ++f)
            for (const auto& [key, now] : drawn(f)) {
                const auto place = rest.find(key);
                ASSERT_NE(place, rest.end()) << "frame " << f;
                const double h = place->second.y - now.y;
                const auto before = height.find(key);
                if (before != height.end() && h > before->second + 1e-9)
                    EXPECT_LE(h, 0.5 * now.em + 1e-9) << "frame " << f << ", glyph " << std::get<1>(key)
                                                      << " back up from " << before->second;
                height[key] = h;
            }
    }
}

// Line scale about the frame centre, by member and beat position (15 frames
// a beat); Bass Drop flattens each letter on its own baseline.
TEST_F(ImpactDraw, ScaleAboutTheCentre) {
    struct Case {
        const char* name;
        std::size_t member;
        std::uint32_t frame;
        float fpb;
        const char* key;
        double value;
        double sx, sy, dy, tol;
        bool on_baseline = false;
    };
    const Case cases[] = {
        {"punch zoom on the beat", Punch, 40, 20, nullptr, 0, 1, 1, 0, 0},
        {"punch zoom at 15 %", Punch, 43, 20, nullptr, 0, 1.35, 1.35, 0, 0},
        {"punch zoom from half the beat", Punch, 50, 20, nullptr, 0, 1, 1, 0, 1e-12},
        {"bass drop squashed", Bass, 30, 15, "squash", 0.8, 1.4, 0.2, 18, 1e-12, true},
        {"bass drop floor", Bass, 30, 15, "squash", 0.98, 1.49, 0.05, 18, 1e-12, true},
        {"shockwave thump", Shock, 30, 15, nullptr, 0, 1.12, 1.12, 0, 1e-12},
        {"kick flash", Kick, 45, 15, nullptr, 0, 1.15, 1.15, 0, 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.member, c.frame);
        l.frames_per_beat = c.fpb;
        if (c.key) l.config[c.key] = c.value;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = all_of<scene::DrawGlyphs>(draw(c.member, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& t = runs[i].run.transform;
            EXPECT_NEAR(t.a, c.sx, c.tol);
            EXPECT_NEAR(t.d, c.sy, c.tol);
            EXPECT_EQ(t.b, 0);
            const double px = b.x + glyphs[i].x, py = b.y + glyphs[i].y;
            EXPECT_NEAR(t.e, 960 + c.sx * (px - 960), 1e-9);
            EXPECT_NEAR(t.f, c.on_baseline ? py + c.dy : 540 + c.dy + c.sy * (py - 540), 1e-9);
        }
    }
}

// Bass Drop's squash flattens each row where it stands: on the kick every
// baseline of a wrapped line moves down by the same jolt, so the rows keep
// the gaps between them (squashed about the line's middle, they closed up
// until they touched).
TEST_F(ImpactDraw, BassDropRowsKeepApartOnTheKick) {
    for (const char* text : {"君と歩いた夏の夜を忘れない君と歩いた夏の夜を忘れない君と歩いた夏の夜を忘れない",
                             "Tides turn over silver water and carry me home tonight, tides turn over silver water"}) {
        SCOPED_TRACE(text);
        auto l = line(Bass, 30, LineKind::Verse, text);
        l.width = l.height = 1080;
        l.config["squash"] = 0.5;
        // The end of the beat: the kick has all but died away.
        auto rest = l;
        rest.frame_in_line = 44;
        const auto kicked = all_of<scene::DrawGlyphs>(draw(Bass, l));
        const auto still = all_of<scene::DrawGlyphs>(draw(Bass, rest));
        ASSERT_EQ(kicked.size(), still.size());
        std::set<double> rows;
        for (std::size_t i = 0; i < kicked.size(); ++i) {
            rows.insert(still[i].run.transform.f);
            EXPECT_NEAR(kicked[i].run.transform.f - still[i].run.transform.f,
                        kicked[0].run.transform.f - still[0].run.transform.f, 1e-9)
                << i;
            EXPECT_NEAR(kicked[i].run.transform.d, 0.5, 1e-9) << i;
            EXPECT_GT(still[i].run.transform.d, 0.99) << i;
        }
        EXPECT_GT(rows.size(), 1u) << "a wrapped line";
    }
}

TEST_F(ImpactDraw, ShockwaveAndStampRings) {
    struct Case {
        const char* name;
        std::size_t member;
        std::uint32_t frame;
        bool ring;
        double radius, width;
    };
    const Case cases[] = {
        {"shockwave on the beat", Shock, 30, true, 0, 6},
        {"shockwave a third in", Shock, 35, true, 400 / 3.0, 6},
        {"stamp landed, on the beat", StampM, 60, true, 0, 4},
        {"stamp a fifth in", StampM, 63, true, 280 * 0.2, 4},
        {"stamp past a third", StampM, 65, false, 0, 0},
        {"stamp before landing", StampM, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = draw(c.member, line(c.member, c.frame));
        const auto strokes = all_of<scene::StrokeCmd>(got);
        ASSERT_EQ(strokes.size(), c.ring ? 1u : 0u);
        if (!c.ring) continue;
        ASSERT_TRUE(std::holds_alternative<scene::StrokeCmd>(got.commands().front())) << "behind the text";
        const auto& circle = std::get<scene::Circle>(strokes[0].shape);
        EXPECT_NEAR(circle.radius, c.radius, 1e-9);
        EXPECT_EQ(circle.center, (scene::Point{960, 540}));
        EXPECT_EQ(strokes[0].style.width, c.width);
        EXPECT_EQ(strokes[0].style.join, scene::Join::Round);
        EXPECT_EQ(strokes[0].style.start_cap, scene::Cap::Round);
        EXPECT_EQ(strokes[0].transform, Affine::identity());
    }
}

// A three-row line in portrait on a 3 s line: from the frame the stamp first
// reaches full size it stays there, wholly opaque until the exit fades it and
// inside the safe area, though its spring swings back below 1 on later frames.
TEST_F(ImpactDraw, StampHitsOnceAndStaysCrisp) {
    const char* greek = "Σ' αγαπώ περισσότερο από τα αστέρια του ουρανού απόψε";
    auto l = line(StampM, 0, LineKind::Verse, greek);
    l.line = timed(greek, LineKind::Verse, 90);
    l.width = 1080, l.height = 1920, l.line_frames = 90;
    const double hit = kit::first_landing({1, 20, 300, false}, 30, 24);
    std::set<double> rows;
    bool swings_back = false;
    for (std::uint32_t f = static_cast<std::uint32_t>(hit); f < l.line_frames; ++f) {
        SCOPED_TRACE(f);
        l.frame_in_line = f;
        swings_back = swings_back || anim::spring({1, 20, 300, false}, f, 30, 24.0) < 1;
        const auto runs = all_of<scene::DrawGlyphs>(draw(StampM, l));
        ASSERT_FALSE(runs.empty());
        const double e = kit::exit_fade(l.ctx(), 0.84);
        for (const auto& r : runs) {
            EXPECT_EQ(r.run.transform.a, 1);
            EXPECT_EQ(r.run.transform.d, 1);
            EXPECT_EQ(std::get<scene::Color>(r.run.brush).a, kit::quantize_opacity(1 - e));
            for (const auto& g : r.run.glyphs) rows.insert(std::round(r.run.transform.f + g.y));
        }
    }
    EXPECT_TRUE(swings_back) << "the spring never goes back below 1: nothing tested";
    EXPECT_GE(rows.size(), 3u) << "three rows";
    const auto outside = template_test::outside_safe_area_every_frame("im-stamp", l, static_cast<std::uint32_t>(hit));
    EXPECT_EQ(outside.frames, 0) << outside.most;
}

// The bars span the frame's width, their stack opened around the line's
// rows: the upper half above the block, the rest below, none across it.
TEST_F(ImpactDraw, StrobeBarsSpanTheFrame) {
    struct Case {
        double count, gap;
        std::vector<double> offsets;  // from the block's middle, before opening
    };
    const Case cases[] = {{3, 28, {-28, 0, 28}}, {1, 28, {0}}, {2.9, 40, {-20, 20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto l = line(Strobe, 30);  // on a beat: env 1
        l.config["barCount"] = c.count;
        l.config["barGap"] = c.gap;
        const auto got = draw(Strobe, l);
        const auto fills = all_of<scene::Fill>(got);
        ASSERT_EQ(fills.size(), c.offsets.size());
        const double a = kit::entrance(l.ctx());
        const auto block = kit::line_block(l.ctx(), {1.05f, 0.02f});
        const double clear = block.height / 2 + 7 + 0.1 * kit::line_text_size(l.ctx());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            const double y = block.y + block.height / 2 + c.offsets[i] + (c.offsets[i] > 0 ? clear : -clear);
            EXPECT_EQ(std::get<scene::Rect>(fills[i].shape), (scene::Rect{0, y - 7, 1920, y + 7}));
            EXPECT_TRUE(y + 7 <= block.y || y - 7 >= block.y + block.height);
            EXPECT_EQ(std::get<scene::Color>(fills[i].brush),
                      scene::Color::rgb8(0xfa, 0xcc, 0x15).with_alpha(kit::quantize_opacity(a * 0.7)));
        }
        // The text is drawn whole and unscaled at the block's place, after the bars.
        scene::Scene text;
        const auto b = kit::line_block(l.ctx());
        text::draw(text, b.layout, kit::block_transform(b),
                   scene::Color::rgb8(0xf8, 0xfa, 0xfc).with_alpha(kit::quantize_opacity(num::min(a, 1.0))));
        ASSERT_EQ(got.size(), fills.size() + text.size());
        for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(got.commands()[fills.size() + i], text.commands()[i]);
    }
}

TEST_F(ImpactDraw, GlowsOnlyWithABlur) {
    for (auto [member, radius, factor] : {std::tuple{Kick, 8.0, 0.6}, std::tuple{Explode, 12.0, 0.65}}) {
        SCOPED_TRACE(member);
        auto l = line(member, 60);  // a beat, well after the entrance
        const auto glows = all_of<scene::BlurredRoundedRect>(draw(member, l));
        ASSERT_EQ(glows.size(), 1u);
        const auto b = kit::line_block(l.ctx());
        const auto& g = glows[0];
        EXPECT_EQ(g.radius, radius);
        EXPECT_EQ(g.std_dev, l.config["glowSize"].get<double>());
        EXPECT_EQ(g.color.with_alpha(1), kit::config_color(l.config, "accentColor"));
        // Centred on the frame, sized from the block's box and the line scale.
        EXPECT_NEAR((g.rect.x0 + g.rect.x1) / 2, 960, 1e-9);
        EXPECT_NEAR((g.rect.y0 + g.rect.y1) / 2, 540, 1e-9);
        EXPECT_GE(g.rect.width(), 2 * factor * b.width);
        EXPECT_LE(g.rect.width(), 2 * factor * b.width * 1.2);

        l.config["glowSize"] = 0;
        EXPECT_TRUE(all_of<scene::BlurredRoundedRect>(draw(member, l)).empty());
        // Between beats the pulse has died away and so has the glow.
        auto later = line(member, 70);
        EXPECT_TRUE(all_of<scene::BlurredRoundedRect>(draw(member, later)).empty());
    }
    // Explode hold on a beat at rest re-bursts to about 1 + 0.5 × reBurst.
    const auto runs = all_of<scene::DrawGlyphs>(draw(Explode, line(Explode, 90)));
    ASSERT_FALSE(runs.empty());
    EXPECT_NEAR(runs[0].run.transform.a, 1.05, 2e-3);
}

// The label reads "1=left": 1 enters from off-screen left, −1 from the right,
// from just past the frame's edge, and once the spring passes 1 the line
// stays centred, its swing back below 1 not shown.
TEST_F(ImpactDraw, SlideSlamEntersFromTheLabelledSide) {
    const auto spring = [](std::uint32_t f) { return anim::spring({1, 14, 280, false}, f, 30, 20.0); };
    std::uint32_t passed = 0, back = 0;  // the first frame past 1, the first after it below 1
    while (!(spring(passed) > 1)) ++passed;
    for (back = passed; !(spring(back) < 1); ++back) ASSERT_LT(back, 120u);
    struct Case {
        double dir;
        std::uint32_t frame;
        int side;  // −1 left of its place, +1 right, 0 at it
    };
    const Case cases[] = {{1, 2, -1}, {-1, 2, 1}, {1, passed, 0}, {-1, back, 0}, {1, 40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dir << " frame " << c.frame);
        auto l = line(Slide, c.frame);
        l.config["slideDir"] = c.dir;
        const auto b = kit::line_block(l.ctx());
        const auto ink = kit::line_ink(b, b.layout.glyphs());
        ASSERT_TRUE(ink);
        const auto runs = all_of<scene::DrawGlyphs>(draw(Slide, l));
        ASSERT_FALSE(runs.empty());
        const double x = runs[0].run.transform.e - b.x;
        const double s = spring(c.frame);
        if (c.side == 0) {
            EXPECT_EQ(runs[0].run.transform, Affine::translate(b.x, b.y));
        } else {
            ASSERT_GT(s, 0);
            ASSERT_LT(s, 1);
            // Starts with its ink's far edge on the frame's edge.
            EXPECT_DOUBLE_EQ(x, (c.side < 0 ? -ink->x1 : 1920 - ink->x0) * (1 - s));
        }
    }
}

// On every frame of a line that fills the frame and of one long word, in
// the three shapes: a letter shown comes in from no further out than the
// line's own width past the frame's edge, and once the line has landed no
// shown letter leaves the safe area.
TEST_F(ImpactDraw, SlideSlamComesInFromJustOutsideAndStaysInside) {
    struct Shape {
        std::uint32_t width, height;
    };
    for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
        for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
            SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height << " " << text.substr(0, 12));
            auto l = line(Slide, 0, LineKind::Verse, text.c_str());
            l.width = shape.width, l.height = shape.height;
            const auto b = kit::line_block(l.ctx());
            const auto ink = kit::line_ink(b, b.layout.glyphs());
            ASSERT_TRUE(ink);
            const double far = ink->x1 - ink->x0;
            const scene::Rect safe = kit::safe_area(shape.width, shape.height);
            bool landed = false;
            for (std::uint32_t f = 0; f < l.line_frames; ++f) {
                l.frame_in_line = f;
                landed = landed || anim::spring({1, 14, 280, false}, f, 30, 20.0) > 1;
                for (const auto& quad : template_test::shown_inks(draw(Slide, l)))
                    for (const scene::Point& p : quad) {
                        ASSERT_GE(p.x, -far - 0.5) << f;
                        ASSERT_LE(p.x, shape.width + far + 0.5) << f;
                        if (!landed) continue;
                        ASSERT_GE(p.x, safe.x0 - 0.5) << f;
                        ASSERT_LE(p.x, safe.x1 + 0.5) << f;
                        ASSERT_GE(p.y, safe.y0 - 0.5) << f;
                        ASSERT_LE(p.y, safe.y1 + 0.5) << f;
                    }
            }
        }
}

TEST_F(ImpactDraw, ZoomSlamEntersOversized) {
    auto l = line(Zoom, 1);
    l.frames_per_beat = 1000;  // no kick on the first frames
    const auto runs = all_of<scene::DrawGlyphs>(draw(Zoom, l));
    ASSERT_FALSE(runs.empty());
    const double z = anim::spring({1, 18, 260, false}, 1, 30, 20.0);
    EXPECT_NEAR(runs[0].run.transform.a, (2.4 + z * (1 - 2.4)) * (1 + 0.08 * std::pow(1 - 1 / 1000.0, 8)), 1e-12);
    EXPECT_GT(runs[0].run.transform.a, 2);
}

// The members that scale or move the whole line, read on every frame of a
// line that fills the frame and of one long word in the three shapes: no
// letter shown at half opacity or more leaves the safe area.
TEST(ImpactEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"im-zoom-slam", "im-shockwave", "im-strobe-bars", "im-bass-drop", "im-stamp",
                           "im-kick-flash", "im-punch-zoom", "im-hammer", "im-explode-hold"})
        for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
            template_test::expect_inside_safe_area_every_frame(fonts, id, 45, text);
}

}  // namespace
