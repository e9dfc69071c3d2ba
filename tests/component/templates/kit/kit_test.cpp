// The template kit: frame classes, sizes, timing, noise, configuration reads,
// the base schema, the line block, the section label and the glyph pivot.
#include "component/templates/kit/kit.h"
#include "component/member_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "anim/spring.h"
#include "../line_fixture.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using kit::AspectClass;
using model::LineKind;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

// The class follows from width over height with a band of 0.05 around 1 that counts as Square. The
// pairs sit on both edges of that band, so a change to the limit, or to the precision the ratio is
// worked out in, fails here first.
TEST(TemplateKit, AspectClassOfFrameSizes) {
    struct Case {
        std::uint32_t w, h;
        AspectClass want;
    };
    // Above 1, 1134 / 1080 is 1.05 and still Square, while 1135 / 1080 is about 1.0509 and
    // Landscape. A side of zero gives Landscape whichever side it is, so 0x0 must be settled
    // before a ratio of it is used.
    const Case cases[] = {
        {1920, 1080, AspectClass::Landscape}, {1080, 1920, AspectClass::Portrait},
        {1080, 1080, AspectClass::Square},    {1134, 1080, AspectClass::Square},
        {1135, 1080, AspectClass::Landscape},
        // |1026 / 1080 − 1| is just above 0.05 in single precision.
        {1026, 1080, AspectClass::Portrait},  {1027, 1080, AspectClass::Square},
        {0, 1080, AspectClass::Landscape},    {1080, 0, AspectClass::Landscape},
        {0, 0, AspectClass::Landscape},       {1, 1, AspectClass::Square},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::aspect_class(c.w, c.h), c.want) << c.w << "x" << c.h;
}

// A text size is the scale times a base size for the line's kind times a factor for the frame's
// class: 1 in Landscape, 0.74 in Portrait, 0.86 in Square. Other tests below build their expected
// sizes and boxes from the same numbers.
TEST(TemplateKit, SizesAndMarginsByClassAndKind) {
    EXPECT_EQ(kit::side_margin(AspectClass::Landscape), 220);
    EXPECT_EQ(kit::side_margin(AspectClass::Portrait), 80);
    EXPECT_EQ(kit::side_margin(AspectClass::Square), 128);
    EXPECT_EQ(kit::class_metrics(AspectClass::Landscape).section_top, 130);
    EXPECT_EQ(kit::class_metrics(AspectClass::Portrait).section_top, 230);
    EXPECT_EQ(kit::class_metrics(AspectClass::Square).section_top, 170);

    struct Case {
        double scale;
        LineKind kind;
        AspectClass cls;
        float want;
    };
    // The products are written in float and compared exactly, so the type and order of the
    // multiplications matter: scale, then base size, then class factor. Working in double and
    // narrowing at the end could differ in the last bit.
    const Case cases[] = {
        {1, LineKind::Section, AspectClass::Landscape, 46},
        {1, LineKind::Verse, AspectClass::Landscape, 116},
        {1, LineKind::Chorus, AspectClass::Landscape, 140},
        {1, LineKind::Adlib, AspectClass::Landscape, 170},
        {1, LineKind::Section, AspectClass::Portrait, 46 * 0.74f},
        {1.5, LineKind::Chorus, AspectClass::Square, 1.5f * 140 * 0.86f},
        {0, LineKind::Verse, AspectClass::Landscape, 0},  // a missing fontScale
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::text_size(c.scale, c.kind, c.cls), c.want) << c.scale << " " << c.kind;
    EXPECT_FLOAT_EQ(kit::text_size(1, LineKind::Section, AspectClass::Portrait), 34.04f);

    // The margin is taken off the frame's width once, not once per side: 1920 − 220 is 1700, which
    // leaves 110 at either side of a centred box. A frame narrower than its margin (100 − 220)
    // gives 1, so a layout is never asked for a zero or negative width.
    EXPECT_EQ(kit::max_line_width(1920, 220), 1700);
    EXPECT_EQ(kit::max_line_width(1080, 80), 1000);
    EXPECT_EQ(kit::max_line_width(100, 220), 1);
    EXPECT_EQ(kit::max_line_width(0, 128), 1);
}

// An entrance takes a third of the line's frames, held between 1 and 18. Four frames give 4/3,
// unrounded; 53 give 17.67 and 54 reach the cap. The lower bound keeps a line of 0, 1 or 2 frames
// from having an entrance shorter than one frame, and the largest count must not overflow.
TEST(TemplateKit, EntranceFrames) {
    const std::pair<std::uint32_t, double> cases[] = {
        {0, 1}, {1, 1}, {2, 1}, {4, 4 / 3.0}, {30, 10}, {53, 53 / 3.0}, {54, 18}, {1000, 18}, {UINT32_MAX, 18},
    };
    for (const auto& [frames, want] : cases) EXPECT_DOUBLE_EQ(kit::entrance_frames(frames), want) << frames;
}

// The fade is a straight ramp from 0 to 1 that starts at the whole frame below frames × fraction
// and ends at the line's last frame count. For 100 frames at 0.82 it starts at 82, so frame 91 is
// 9 / 18, or 0.5, and frame 99 is 17 / 18. Past the end it stays at 1.
TEST(TemplateKit, ExitFade) {
    struct Case {
        std::uint32_t frame, frames;
        double fraction, want;
    };
    const Case cases[] = {
        {0, 100, 0.82, 0},         {81, 100, 0.82, 0},       {82, 100, 0.82, 0},
        {91, 100, 0.82, 0.5},      {99, 100, 0.82, 17 / 18.0}, {100, 100, 0.82, 1},
        {101, 100, 0.82, 1},       {500, 100, 0.82, 1},
        // 150 × 0.82 is 122.99999999999999 in double precision: the ramp starts at 122.
        {122, 150, 0.82, 0},       {123, 150, 0.82, 1 / 28.0},
        // A ramp without length stays 0 until the line is over.
        {100, 100, 1.0, 0},        {101, 100, 1.0, 1},       {0, 0, 0.82, 0},
        {1, 0, 0.82, 1},           {78, 100, 0.78, 0},       {99, 100, 0.78, 21 / 22.0},
    };
    // Compared within a few units in the last place, since the expected fractions such as 17 / 18
    // have no exact double.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kit::exit_fade(c.frame, c.frames, c.fraction), c.want)
            << c.frame << "/" << c.frames << " at " << c.fraction;
}

// The opacity is the entrance times what the exit leaves, 1 − exit, held to 0..1. The clamp is
// needed because a spring may pass 1 or dip below 0 on its way.
TEST(TemplateKit, LineOpacityClamps) {
    EXPECT_EQ(kit::line_opacity(0.5, 0.5), 0.25);
    EXPECT_EQ(kit::line_opacity(1.07, 0), 1);  // spring overshoot
    EXPECT_EQ(kit::line_opacity(-0.1, 0), 0);
    EXPECT_EQ(kit::line_opacity(1, 1), 0);
}

// The phase is 2π × frame / frames per beat and is not wrapped: three beats in, it is 6π and not
// 0. Code that needs a position within the beat must wrap it itself or use the envelope.
TEST(TemplateKit, BeatPhaseAndEnvelopeCountFromTheLine) {
    const double pi = std::numbers::pi;
    EXPECT_EQ(kit::beat_phase(0, 15), 0);
    EXPECT_DOUBLE_EQ(kit::beat_phase(15, 15), 2 * pi);
    EXPECT_DOUBLE_EQ(kit::beat_phase(5, 20), pi / 2);
    // Frames per beat below 1 (or NaN) count as 1.
    EXPECT_DOUBLE_EQ(kit::beat_phase(3, 0), 6 * pi);
    // A plain comparison with NaN is false whichever way it is written, so the floor of 1 has to
    // be put such that NaN falls to it as well. Otherwise the phase, and what is drawn from it,
    // would become NaN.
    EXPECT_DOUBLE_EQ(kit::beat_phase(3, std::numeric_limits<float>::quiet_NaN()), 6 * pi);

    struct Case {
        std::uint32_t frame;
        float fpb;
        double k, want;
    };
    // The envelope is (1 − position in the beat) to the power k: frame 5 of a 10-frame beat is
    // halfway, so k = 2 gives 0.25 and k = 3 gives 0.125. Each beat starts again at 1, which is
    // why frames 15 and 30 of a 15-frame beat read 1. With k = 0 there is no decay.
    const Case cases[] = {
        {0, 15, 4, 1},   {15, 15, 4, 1},  {30, 15, 3, 1},     {5, 10, 2, 0.25},
        {5, 10, 3, 0.125}, {9, 10, 1, 0.1}, {7, 0, 5, 1},     {7, 0.5f, 5, 1},
        {3, 12, 0, 1},
    };
    // With frames per beat raised to 1, each frame is the start of a beat, so the rows with 0 and
    // 0.5 expect 1 whatever the exponent.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kit::beat_envelope(c.frame, c.fpb, c.k), c.want) << c.frame << " " << c.fpb << " " << c.k;
}

// These values are fixed because whatever is scattered by the hash would move if they changed. The
// sign is dropped: −1 gives the same 0.546 as 1, where a fraction taken by rounding down would
// give 1 − 0.546 for a negative product.
TEST(TemplateKit, Hash01IsTheSineHash) {
    const std::pair<double, double> cases[] = {
        {0, 0}, {1, 0.5462073519520345}, {-1, 0.5462073519520345}, {12.9898, 0.9216903898159217},
    };
    for (const auto& [x, want] : cases) EXPECT_DOUBLE_EQ(kit::hash01(x), want) << x;
    // The range is half open: 0 may come out, 1 may not, so a result scaled by n and rounded down
    // stays a valid index below n.
    for (int i = 0; i < 200; ++i) {
        const double v = kit::hash01(i * 12.9898);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
}

// Opacity is held to 0..1, scaled to 255, rounded to the nearest step and scaled back, so 1 / 22
// becomes 11.59, then 12, then 12 / 255. NaN reads as 0 and so hides the text instead of passing
// on into a colour.
TEST(TemplateKit, OpacityQuantisesToEightBits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, float> cases[] = {
        {0, 0},           {1, 1},           {0.5, 128 / 255.0f},  // 127.5 rounds away from zero
        {0.7, 179 / 255.0f}, {1.7, 1},      {-1, 0},
        {nan, 0},         {1 / 22.0, 12 / 255.0f},
    };
    for (const auto& [x, want] : cases) EXPECT_EQ(kit::quantize_opacity(x), want) << x;
    // The given opacity replaces the colour's own alpha and is not multiplied into it: 0.9 is lost
    // and the result is 128 / 255, where a product of 0.45 would give 115 / 255.
    EXPECT_EQ(kit::at_opacity(scene::Color{0.2f, 0.4f, 0.6f, 0.9f}, 0.5), (scene::Color{0.2f, 0.4f, 0.6f, 128 / 255.0f}));
}

// Each read names the type it expects and falls back when the stored value has another one: black
// for colours, 0 for numbers, false for flags and an empty text. Nothing is converted between
// types and nothing throws, so a template can read a key without first checking for it.
TEST(TemplateKit, ConfigurationReadsWithFallbacks) {
    const auto config = nlohmann::json::parse(R"({
        "hex": "#ff8000", "bare": "FF8000", "padded": "  ##0a0b0c ", "short": "#fff", "num": 3,
        "neg": -2, "big": 18446744073709551615, "real": 0.25, "yes": true, "no": false, "text": "bebas",
        "zero": 0
    })");
    // The colour readers take six hex digits with or without the sign in front; surrounding spaces
    // and a doubled sign are dropped first.
    EXPECT_EQ(kit::config_color(config, "hex"), scene::Color::rgb8(255, 128, 0));
    EXPECT_EQ(kit::config_color(config, "bare"), scene::Color::rgb8(255, 128, 0));
    EXPECT_EQ(kit::config_color(config, "padded"), scene::Color::rgb8(10, 11, 12));
    // The three-digit short form is not widened to six digits, so "#fff" ends as black, not white.
    for (const char* key : {"short", "num", "yes", "missing"})
        EXPECT_EQ(kit::config_color(config, key), scene::Color::black()) << key;

    EXPECT_EQ(kit::config_number(config, "num"), 3);
    EXPECT_EQ(kit::config_number(config, "neg"), -2);
    // The largest unsigned 64-bit integer does not fit a signed one, so it must be read as
    // unsigned before it becomes a double. Through a signed integer it would come out as −1.
    EXPECT_EQ(kit::config_number(config, "big"), 18446744073709551615.0);
    EXPECT_EQ(kit::config_number(config, "real"), 0.25);
    // A boolean is not taken for 1, nor is a text that holds digits parsed.
    for (const char* key : {"hex", "yes", "missing"}) EXPECT_EQ(kit::config_number(config, key), 0) << key;

    EXPECT_TRUE(kit::config_flag(config, "yes"));
    // Only a JSON true switches a flag on. The number 3 and the text "bebas" would both count as
    // true in looser languages and must not here.
    for (const char* key : {"no", "num", "text", "missing"}) EXPECT_FALSE(kit::config_flag(config, key)) << key;

    EXPECT_EQ(kit::config_text(config, "text"), "bebas");
    EXPECT_EQ(kit::config_text(config, "num"), "");
    EXPECT_EQ(kit::config_text(config, "missing"), "");

    // Anything but an object reads as all fallbacks.
    for (const auto& other : {nlohmann::json(), nlohmann::json::array({1}), nlohmann::json("x")}) {
        // Looking up a key with operator[] on a constant array or text is not allowed by the JSON
        // library, so the readers must check for an object before they touch the key.
        EXPECT_EQ(kit::config_color(other, "hex"), scene::Color::black());
        EXPECT_EQ(kit::config_number(other, "num"), 0);
        EXPECT_FALSE(kit::config_flag(other, "yes"));
        EXPECT_EQ(kit::config_text(other, "text"), "");
    }
}

// The order of the fields is part of what is checked, along with the keys under which
// configurations store their values. A renamed key would leave stored values unread and send the
// readers to their fallbacks.
TEST(TemplateKit, BaseSchemaHasTheSixFieldsInOrder) {
    const auto schema = component::schema_of(kit::base_rows("anton", true, "#f59e0b"));
    ASSERT_EQ(schema.fields.size(), 6u);
    const auto& f = schema.fields;
    const std::vector<std::string> keys{f[0].key, f[1].key, f[2].key, f[3].key, f[4].key, f[5].key};
    EXPECT_EQ(keys, (std::vector<std::string>{"textColor", "sectionColor", "accentColor", "font", "uppercase",
                                              "fontScale"}));
    // The JSON library compares an integer and a floating-point number by value, so the 1 written
    // here also matches a scale held as 1.0.
    const auto defaults = schema.default_config();
    EXPECT_EQ(defaults, nlohmann::json::parse(R"({"textColor": "#f8fafc", "sectionColor": "#94a3b8",
        "accentColor": "#f59e0b", "font": "anton", "uppercase": true, "fontScale": 1})"));

    using schema::ControlKind;
    EXPECT_EQ(f[0].control, ControlKind::Color);
    EXPECT_EQ(f[0].label, "Text");
    EXPECT_EQ(f[1].label, "Section label");
    EXPECT_EQ(f[2].label, "Accent");
    for (int i : {0, 1, 2}) EXPECT_EQ(f[i].group, "Colors");
    EXPECT_EQ(f[3].control, ControlKind::Select);
    EXPECT_EQ(f[3].label, "Font");
    EXPECT_EQ(f[4].control, ControlKind::Toggle);
    EXPECT_EQ(f[4].label, "Uppercase");
    EXPECT_EQ(f[5].control, ControlKind::Slider);
    EXPECT_EQ(f[5].label, "Font scale");
    for (int i : {3, 4, 5}) EXPECT_EQ(f[i].group, "Type");
    // The default scale of 1 lies on the slider's grid, ten steps of 0.05 above the lower end, so
    // the slider can return to it exactly.
    EXPECT_EQ(f[5].min, 0.5);
    EXPECT_EQ(f[5].max, 1.6);
    EXPECT_EQ(f[5].step, 0.05);

    ASSERT_TRUE(f[3].options);
    // The identifiers on the left are what a configuration stores and what the layout calls in
    // this file are given; the names on the right are only shown. The comparison covers both, and
    // their order.
    const std::vector<schema::SelectOption> fonts{
        {"anton", "Anton"},     {"bebas", "Bebas Neue"},      {"oswald", "Oswald"},   {"archivo", "Archivo Black"},
        {"teko", "Teko"},       {"montserrat", "Montserrat"}, {"poppins", "Poppins"}, {"pacifico", "Pacifico"}};
    EXPECT_EQ(*f[3].options, fonts);

    // The arguments become the defaults; a member's own rows follow.
    const auto extended = component::schema_of(
        kit::pack_fields("pacifico", false, "#22d3ee", {component::slider_row("stagger", "Stagger", "Motion", 2, 0, 6, 0.5)}));
    // Six base fields and one of the pack's own. The added row must come last, at index 6, so the
    // base fields keep the same indices in each pack's schema.
    ASSERT_EQ(extended.fields.size(), 7u);
    EXPECT_EQ(extended.fields[6].key, "stagger");
    const auto d = extended.default_config();
    EXPECT_EQ(d["font"], "pacifico");
    EXPECT_EQ(d["uppercase"], false);
    EXPECT_EQ(d["accentColor"], "#22d3ee");
}

// A row is a plain list of texts in a fixed order: id, name, description, category, accent, tags
// and preview text. Most of these share one type, so two swapped fields would still compile;
// comparing with a record built through named setters catches that.
TEST(MemberRecords, MetaFromARow) {
    constexpr std::string_view tags[] = {"mood:calm", "energy:low"};
    const auto meta = component::meta_of({"k-x", "X", "Desc.", "Kinetic", "#123456", tags, "Hi"});
    EXPECT_EQ(meta, component::ComponentMeta::create("k-x", "X", "Desc.")
                        .with_category("Kinetic")
                        .with_accent("#123456")
                        .with_preview_text("Hi")
                        .with_tags({"mood:calm", "energy:low"}));
    // Empty texts are left out of the record, never written as "".
    const auto bare = component::meta_of({"b", "B", "D.", "", "", tags});
    // The short row leaves off its preview text as well, which must have the same effect as the
    // empty category and accent.
    EXPECT_EQ(bare, component::ComponentMeta::create("b", "B", "D.").with_tags({"mood:calm", "energy:low"}));
}

// GoogleTest builds a new fixture object for each test, so what one test loads or lays out through
// this font context is not carried into the next.
class TemplateKitDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// The box is as wide as the frame allows, not as wide as the text: 1920 − 220 is 1700, set at
// (1920 − 1700) / 2 = 110. Its height is that of the text, and it is centred on the frame's middle
// at 540.
TEST_F(TemplateKitDraw, LineBlockIsCentredInItsBox) {
    Line l{fonts, timed("Hold on to me", LineKind::Chorus)};
    l.config = {{"font", "oswald"}, {"uppercase", true}, {"fontScale", 1.2}};
    const auto block = kit::line_block(l.ctx());

    const float size = 1.2f * 140;
    // This reference layout fixes what line_block uses when it is given no style: a line height of
    // 1.05 and letter spacing of 0.02 of the font size, here 3.36 for a size of 168.
    const auto want = fonts.layout("Hold on to me", "oswald", true, text::Align::Center, size, 1.05f, 0.02f * size, 1700);
    EXPECT_EQ(text::placed_glyphs(block.layout).size(), text::placed_glyphs(want).size());
    EXPECT_EQ(block.layout->width, want.width);
    EXPECT_EQ(block.layout->height, want.height);
    EXPECT_EQ(block.width, 1700);
    EXPECT_EQ(block.x, 110);
    EXPECT_EQ(block.height, want.height);
    // Dividing by 2.0 keeps the sum in double. The comparison is exact, so halving in float first
    // would only pass where no bits are lost.
    EXPECT_EQ(block.y, 540 - want.height / 2.0);
    EXPECT_EQ(block.layout->lines.at(0).runs.at(0).font_size, size);

    // A taller line height moves the block up by half the difference.
    const auto tall = kit::line_block(l.ctx(), {.line_height = 1.4f});
    EXPECT_GT(tall.height, block.height);
    // The bottom edge moves down as far as the top edge moves up, so the text stays about the same
    // middle whatever its line height.
    EXPECT_DOUBLE_EQ(tall.y, 540 - tall.height / 2);

    // Portrait: the 80-pixel margin.
    l.width = 1080;
    l.height = 1920;
    const auto portrait = kit::line_block(l.ctx());
    // 1080 − 80 leaves 1000, with 40 at either side. The font shrinks by the Portrait factor too,
    // so both the class and the frame width have to be read again from the context.
    EXPECT_EQ(portrait.width, 1000);
    EXPECT_EQ(portrait.x, 40);
    EXPECT_EQ(portrait.layout->lines.at(0).runs.at(0).font_size, 1.2f * 140 * 0.74f);
}

// The last argument of the spring is the entrance length: a line of 30 frames gives
// entrance_frames(30) = 10. Frame 40 lies past the end of the line and must still give the
// spring's value there, not fail or start again.
TEST_F(TemplateKitDraw, EntranceIsTheUsualSpringStretched) {
    Line l{fonts, timed("x", LineKind::Verse, 30)};
    l.line_frames = 30;
    for (std::uint32_t f : {0u, 1u, 5u, 10u, 40u}) {
        l.frame_in_line = f;
        EXPECT_EQ(kit::entrance(l.ctx()), anim::spring({1, 16, 150, false}, f, 30, 10.0)) << f;
    }
    l.frame_in_line = 0;
    EXPECT_EQ(kit::entrance(l.ctx()), 0);
}

// The section label, rebuilt from the Part's numbers.
scene::Scene expected_label(text::FontCtx& fonts, const char* text, float size, double box, double x, double top,
                            std::uint32_t frame, std::uint32_t frames, scene::Color color) {
    // This spells the label out from plain numbers and does not ask the kit for sizes or margins,
    // so a wrong metric shows up as a different scene. Only exit_fade is shared, and it has its
    // own test above.
    const double s = anim::spring({1, 20, 140, false}, frame, 30, 14.0);
    const double e = kit::exit_fade(frame, frames, 0.84);
    // The product is clamped here while the rise clamps the spring alone. If the spring overshoots
    // to 1.05, the rise is 22 × 0 and the label stops at its top; unclamped it would be lifted 1.1
    // pixels above it.
    const double opacity = num::clamp(s * (1 - e), 0.0, 1.0);
    const double rise = 22 * (1 - num::clamp(s, 0.0, 1.0));
    scene::Scene scene;
    // The font and upper case are constants: the label looks the same in each pack, whatever the
    // pack's own type settings say. Its wide letter spacing, 0.42 of the size, grows and shrinks
    // with the frame class.
    const auto layout = fonts.layout(text, "anton", true, text::Align::Center, size, 1.1f, 0.42f * size,
                                     static_cast<float>(box));
    text::draw(scene, layout, scene::Affine::translate(x, top + rise),
               color.with_alpha(static_cast<float>(std::lround(opacity * 255)) / 255.0f));
    return scene;
}

TEST_F(TemplateKitDraw, SectionLabel) {
    const scene::Color slate = scene::Color::rgb8(0x94, 0xa3, 0xb8);
    struct Case {
        const char* name;
        std::uint32_t w, h, frame;
        float size;
        double box, x, top;
    };
    // The boxes follow from the class metrics: 1920 − 220 = 1700 at 110, 1080 − 80 = 1000 at 40
    // and 1080 − 128 = 952 at 64. The frames chosen cover the rise, the rest and the fade, where
    // different terms of the formula decide the result.
    const Case cases[] = {
        {"landscape entering", 1920, 1080, 7, 46, 1700, 110, 130},
        {"landscape settled", 1920, 1080, 40, 46, 1700, 110, 130},
        {"landscape fading", 1920, 1080, 99, 46, 1700, 110, 130},
        {"portrait", 1080, 1920, 3, 46 * 0.74f, 1000, 40, 230},
        {"square", 1080, 1080, 10, 46 * 0.86f, 952, 64, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Line l{fonts, timed("Verse 2", LineKind::Section)};
        // Upper-cased although `uppercase` is off; `fontScale` is not read.
        l.config = {{"font", "anton"}, {"uppercase", false}, {"fontScale", 1.6}, {"sectionColor", "#94a3b8"}};
        l.width = c.w;
        l.height = c.h;
        l.frame_in_line = c.frame;
        scene::Scene scene;
        kit::draw_section_label(scene, l.ctx(), l.config);
        // The line is taken to be 100 frames long, the length the fixture must have by default.
        // The fading case depends on it: frame 99 is 15 / 16 of the way through a fade that starts
        // at 84.
        const auto want = expected_label(fonts, "Verse 2", c.size, c.box, c.x, c.top, c.frame, 100, slate);
        // Two empty scenes would compare equal, so the expected one must hold something before the
        // comparison means anything.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(scene, want);
        // Both scenes come from the same layout code, so an error there would cancel out. The size
        // and the hinting are therefore read straight from the drawn run as well.
        const auto runs = glyph_runs(scene);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].font_size, c.size);
        EXPECT_TRUE(runs[0].hint);
    }
}

TEST_F(TemplateKitDraw, SectionLabelNumbers) {
    Line l{fonts, timed("Chorus", LineKind::Section)};
    l.config = {{"sectionColor", "#94a3b8"}};
    // The first frame: the spring is 0 and nothing is drawn.
    scene::Scene first;
    kit::draw_section_label(first, l.ctx(), l.config);
    EXPECT_TRUE(first.empty());

    // Settled: no rise, full opacity.
    l.frame_in_line = 40;
    scene::Scene settled;
    kit::draw_section_label(settled, l.ctx(), l.config);
    auto runs = glyph_runs(settled);
    ASSERT_FALSE(runs.empty());
    // By frame 40 the spring may still be a little off 1. The tolerance allows it half a percent,
    // which is 0.11 of the 22 pixels of rise.
    EXPECT_NEAR(runs[0].transform.f, 130, 22 * 0.005);
    EXPECT_EQ(runs[0].transform.e, 110);
    // The colour can be compared exactly, alpha included, because rounding to 255 steps hides a
    // gap in the spring of less than half a step.
    EXPECT_EQ(std::get<scene::Color>(runs[0].brush), scene::Color::rgb8(0x94, 0xa3, 0xb8));

    // The last visible frame: exit (99 − 84) / 16, opacity 1/16 → 16/255.
    l.frame_in_line = 99;
    scene::Scene fading;
    kit::draw_section_label(fading, l.ctx(), l.config);
    runs = glyph_runs(fading);
    ASSERT_FALSE(runs.empty());
    // 255 / 16 is 15.94, which rounds up to 16, so the label is still faintly visible on its last
    // frame.
    EXPECT_EQ(std::get<scene::Color>(runs[0].brush).a, 16 / 255.0f);

    // A missing colour draws black; an empty canvas draws nothing.
    l.config = nlohmann::json::object();
    l.frame_in_line = 40;
    scene::Scene black;
    kit::draw_section_label(black, l.ctx(), l.config);
    runs = glyph_runs(black);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(std::get<scene::Color>(runs[0].brush), scene::Color::black());
    // Each side is set to zero by itself, since a check of only the width or only the height would
    // let the other case through to the layout.
    for (auto [w, h] : {std::pair{0u, 1080u}, std::pair{1920u, 0u}}) {
        l.width = w;
        l.height = h;
        scene::Scene none;
        kit::draw_section_label(none, l.ctx(), l.config);
        EXPECT_TRUE(none.empty());
    }
}

// A glyph is turned and scaled about the middle of its advance on the baseline, optionally moved
// by (pdx, pdy), and then shifted by (tx, ty). The second glyph is used because its x within the
// block is not zero, so leaving that offset out would show.
TEST_F(TemplateKitDraw, GlyphPivotTransform) {
    kit::LineBlock block;
    block.layout = fonts.layout("Wo", "anton", false, text::Align::Center, 100, 1.05f, 0, 800);
    block.x = 300;
    block.y = 200;
    const auto glyphs = text::placed_glyphs(block.layout);
    ASSERT_EQ(glyphs.size(), 2u);
    const auto& g = glyphs[1];
    const scene::Point pen{block.x + g.x, block.y + g.y};
    const scene::Point pivot{pen.x + g.advance / 2, pen.y};
    const double half = g.advance / 2;
    const double pi = std::numbers::pi;

    struct Case {
        const char* name;
        double tx, ty, sx, sy, angle, pdx, pdy;
        scene::Point origin_at;  // where the glyph origin (0, 0) lands
    };
    // The origin lies half an advance left of the pivot. Scaled by 2 it lands 2 × half to the
    // left, and being on the baseline it is not moved by the vertical 3. With y pointing down, a
    // clockwise quarter turn carries it above the pivot. With the pivot 10 lower, a half turn puts
    // the origin 10 below that pivot, so 20 below the baseline.
    const Case cases[] = {
        {"identity", 0, 0, 1, 1, 0, 0, 0, pen},
        {"moved", 7, -40, 1, 1, 0, 0, 0, {pen.x + 7, pen.y - 40}},
        {"scaled about the pivot", 0, 0, 2, 3, 0, 0, 0, {pivot.x - 2 * half, pivot.y}},
        {"quarter turn clockwise", 0, 0, 1, 1, pi / 2, 0, 0, {pivot.x, pivot.y - half}},
        {"pivot moved down", 0, 0, 1, 1, pi, 0, 10, {pivot.x + half, pivot.y + 20}},
        {"pivot moved right, scaled", 5, 0, 0.5, 0.5, 0, 10, 0, {pivot.x + 10 - 0.5 * (half + 10) + 5, pivot.y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = kit::glyph_pivot_transform(block, g, c.tx, c.ty, c.sx, c.sy, c.angle, c.pdx, c.pdy);
        // Glyph coordinates start at the pen position, so mapping (0, 0) shows where the pen ends
        // up, and the pivot in the same coordinates is (half + pdx, pdy). Checking the two points
        // separately tells a wrong shift from a wrong centre.
        const auto at = t.apply({0, 0});
        EXPECT_NEAR(at.x, c.origin_at.x, 1e-9);
        EXPECT_NEAR(at.y, c.origin_at.y, 1e-9);
        // The pivot itself only moves by (tx, ty).
        const auto p = t.apply({half + c.pdx, c.pdy});
        EXPECT_NEAR(p.x, pivot.x + c.pdx + c.tx, 1e-9);
        EXPECT_NEAR(p.y, pivot.y + c.pdy + c.ty, 1e-9);
    }
}

// Letters drawn one at a time must land where the whole line would put them, or text would jump
// when a template changes from moving letters to a resting line.
TEST_F(TemplateKitDraw, GlyphPivotAtRestLandsWhereTextDrawPutsIt) {
    kit::LineBlock block;
    block.layout = fonts.layout("Dance", "oswald", true, text::Align::Center, 90, 1.05f, 2, 900);
    // The fractional position would reveal any rounding to whole pixels in one of the two ways of
    // drawing.
    block.x = 123.25;
    block.y = 77.5;
    scene::Scene whole;
    text::draw(whole, block.layout, kit::block_transform(block), scene::Color::white());
    const auto line = glyph_runs(whole);
    ASSERT_EQ(line.size(), 1u);

    const scene::Color colour{1, 0.5f, 0.25f, 0.5f};
    const auto glyphs = text::placed_glyphs(block.layout);
    ASSERT_EQ(glyphs.size(), line[0].glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        scene::Scene one;
        kit::draw_glyph_pivot(one, block, glyphs[i], colour, 0, 0, 1, 1, 0, 0, 0);
        const auto runs = glyph_runs(one);
        ASSERT_EQ(runs.size(), 1u);
        const auto& r = runs[0];
        ASSERT_EQ(r.glyphs.size(), 1u);
        // The glyph sits at (0, 0) of its own run and its place is carried by the run's transform
        // alone. If both held the offset, it would be counted twice.
        EXPECT_EQ(r.glyphs[0], (scene::Glyph{glyphs[i].glyph_id, 0, 0}));
        EXPECT_EQ(r.font, line[0].font);
        EXPECT_EQ(r.font_size, 90);
        EXPECT_EQ(r.normalized_coords, line[0].normalized_coords);
        EXPECT_EQ(std::get<scene::Color>(r.brush), colour);
        // The opacity travels in the colour. The run's separate alpha stays at 1, since an opacity
        // set in both places would be applied twice.
        EXPECT_EQ(r.brush_alpha, 1);
        EXPECT_TRUE(r.hint);
        EXPECT_FALSE(r.glyph_transform);
        const auto at = r.transform.apply({0, 0});
        const auto want = line[0].transform.apply({line[0].glyphs[i].x, line[0].glyphs[i].y});
        EXPECT_NEAR(at.x, want.x, 1e-4);
        EXPECT_NEAR(at.y, want.y, 1e-4);
        EXPECT_EQ(r.transform.a, 1);
        EXPECT_EQ(r.transform.d, 1);
    }
}

// The period of a speed setting: fpb / max(speed, 0.01) frames, counted
// from the line's first frame.
TEST_F(TemplateKitDraw, PeriodPhase) {
    struct Case {
        std::uint32_t frame;
        float fpb;
        double speed, want;
    };
    // The result is the position within the period, from 0 up to but not including 1. At speed 2 a
    // 15-frame beat gives a period of 7.5, so frame 5 is at 5 / 7.5. Speeds of 0, −3 and NaN all
    // count as 0.01, a period of 1500 frames, which avoids dividing by zero or running backwards.
    const Case cases[] = {
        {0, 15, 1, 0},       {5, 15, 1, 1 / 3.0},  {15, 15, 1, 0},     {5, 15, 2, 5 / 7.5},
        {5, 0.5f, 1, 0},     {1, 15, 0, 1 / 1500.0}, {1, 15, -3, 1 / 1500.0},
        {1, 15, std::numeric_limits<double>::quiet_NaN(), 1 / 1500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << " " << c.fpb << " " << c.speed);
        Line l{fonts, timed("x", LineKind::Verse)};
        l.frame_in_line = c.frame;
        l.frames_per_beat = c.fpb;
        EXPECT_DOUBLE_EQ(kit::period_phase(l.ctx(), c.speed), c.want);
    }
    Line l{fonts, timed("x", LineKind::Verse)};
    l.frame_in_line = 20;
    // Frame 20 is one beat of 15 frames and 5 frames more. Unlike beat_phase, this position starts
    // again with each beat and is not scaled by 2π.
    EXPECT_EQ(kit::beat_position(l.ctx()), 5 / 15.0);
}

TEST_F(TemplateKitDraw, GlyphSpringAndKneeRamp) {
    Line l{fonts, timed("x", LineKind::Verse)};
    l.frame_in_line = 6;
    const anim::SpringConfig spring{1, 14, 180, false};
    // Glyph i waits stagger × i frames; before its turn its spring is 0. Ten
    // letters staggered by 2 are in by three quarters of 100 frames: kept.
    const kit::Stagger two = kit::stagger_for(l.ctx(), 2, 10, 14);
    // The last of ten letters starts at 9 × 2 = 18 and is in at 18 + 14 = 32, well before the
    // limit of 0.75 × 100 − 3 = 72, so the step is not shortened.
    EXPECT_EQ(two.step(), 2);
    EXPECT_EQ(kit::glyph_spring(l.ctx(), spring, two, 0, 14), anim::spring(spring, 6, 30, 14.0));
    // At frame 6, glyph 2 has waited its 4 frames and is at frame 2 of its own spring. Glyph 4
    // would wait 8 and has not begun; its frame must be held at 0, because 6 − 8 in unsigned
    // numbers would wrap to a huge frame.
    EXPECT_EQ(kit::glyph_spring(l.ctx(), spring, two, 2, 14), anim::spring(spring, 2, 30, 14.0));
    EXPECT_EQ(kit::glyph_spring(l.ctx(), spring, two, 4, 14), 0);
    // A glyph counts as started on the very frame its wait ends: glyph 3 waits 3 × 2 = 6 frames
    // and has started at frame 6, although its spring is still 0 there. So started does not mean
    // visible.
    EXPECT_FALSE(kit::glyph_started(l.ctx(), two, 4));
    EXPECT_TRUE(kit::glyph_started(l.ctx(), two, 3));
    const kit::Stagger none = kit::stagger_for(l.ctx(), 0, 10, 14);
    EXPECT_EQ(kit::glyph_spring(l.ctx(), spring, none, 9, 14), anim::spring(spring, 6, 30, 14.0));

    struct Case {
        double s, knee, exit, ramp, opacity;
    };
    // The ramp is the spring divided by the knee, held to 0..1, so a letter is fully opaque once
    // its spring reaches the knee and a later overshoot does not show. The exit then scales it:
    // 0.4 with a knee of 0.8 is 0.5, and an exit of 0.5 leaves 0.25.
    const Case cases[] = {
        {-0.1, 0.5, 0, 0, 0}, {0, 0.5, 0, 0, 0},     {0.25, 0.5, 0, 0.5, 0.5}, {0.5, 0.5, 0, 1, 1},
        {1.3, 0.5, 0, 1, 1},  {0.4, 0.8, 0.5, 0.5, 0.25}, {0.2, 0.4, 0, 0.5, 0.5}, {0.9, 0.6, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << " knee " << c.knee);
        EXPECT_DOUBLE_EQ(kit::knee_ramp(c.s, c.knee), c.ramp);
        EXPECT_DOUBLE_EQ(kit::glyph_opacity(c.s, c.knee, c.exit), c.opacity);
    }
}

TEST_F(TemplateKitDraw, MixInDoublePrecision) {
    // 90 × 0.7 is 62.99999999999999 in double precision and 63 in single.
    const anim::Rgb black{0, 0, 0}, grey{90, 90, 90}, white{255, 255, 255};
    // Channels are cut down to whole bytes, not rounded, which is why so small a difference in
    // precision moves the result by a full step.
    EXPECT_EQ(kit::mix_rgb(black, grey, 0.7, kit::MixPrecision::Double).r, 62 / 255.0f);
    EXPECT_EQ(kit::mix_rgb(black, grey, 0.7, kit::MixPrecision::Single).r, 63 / 255.0f);
    EXPECT_EQ(kit::mix_rgb(black, grey, 0.7), kit::mix_rgb(black, grey, 0.7, kit::MixPrecision::Single));
    // Out of range weights stay within the bytes.
    EXPECT_EQ(kit::mix_rgb({10, 200, 0}, white, -3, kit::MixPrecision::Double), (scene::Color{0, 35 / 255.0f, 0, 1}));
    // The weight itself is not clamped, only each resulting channel. At −3 the green channel runs
    // from 200 away from 255 to 200 − 3 × 55 = 35, while red and blue fall below 0 and stop there.
    // At 1e9 a channel would not fit an integer type unless it was limited before the conversion.
    EXPECT_EQ(kit::mix_rgb({10, 200, 0}, white, 1e9, kit::MixPrecision::Double), (scene::Color{1, 1, 1, 1}));
}

// Each letter's place is its distance from the fixed point times the scale, put back on that point
// and then shifted. The shift is not scaled: (400, 300) itself goes to (410, 280) at any scale.
TEST_F(TemplateKitDraw, LineScaledAboutAPoint) {
    kit::LineBlock block;
    block.layout = fonts.layout("Zoom", "bebas", true, text::Align::Center, 80, 1.05f, 0, 600);
    block.x = 100;
    block.y = 50;
    const auto glyphs = text::placed_glyphs(block.layout);
    scene::Scene s;
    kit::draw_scaled(s, block, glyphs, scene::Color::white(), {400, 300}, 2, 0.5, 10, -20);
    const auto runs = glyph_runs(s);
    ASSERT_EQ(runs.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto at = runs[i].transform.apply({0, 0});
        EXPECT_NEAR(at.x, 410 + 2 * (100 + glyphs[i].x - 400), 1e-9);
        EXPECT_NEAR(at.y, 280 + 0.5 * (50 + glyphs[i].y - 300), 1e-9);
        // The scale must be in each letter's own transform too. With only the positions scaled,
        // letters of the old size would spread apart.
        EXPECT_EQ(runs[i].transform.a, 2);
        EXPECT_EQ(runs[i].transform.d, 0.5);
    }
}

// The answer tells a template whether the line is already dealt with, so it can return at once.
// False leaves the scene untouched for the template to draw; true means the label has been drawn,
// or that the canvas has no area and there is nothing to draw.
TEST_F(TemplateKitDraw, DrawnApartOnSectionsAndEmptyCanvases) {
    Line verse{fonts, timed("Hello", LineKind::Verse)};
    verse.frame_in_line = 20;
    scene::Scene s;
    EXPECT_FALSE(kit::drawn_apart(s, verse.ctx()));
    EXPECT_TRUE(s.empty());
    Line section{fonts, timed("Chorus", LineKind::Section)};
    section.frame_in_line = 20;
    section.config = {{"sectionColor", "#ffffff"}};
    EXPECT_TRUE(kit::drawn_apart(s, section.ctx()));
    scene::Scene label;
    kit::draw_section_label(label, section.ctx(), section.config);
    EXPECT_EQ(s, label);
    section.width = 0;
    scene::Scene none;
    EXPECT_TRUE(kit::drawn_apart(none, section.ctx()));
    EXPECT_TRUE(none.empty());
}

// Words come from white space and rows, not from gaps: the layout places
// spaces as glyphs that touch their neighbours. Each word is written as one
// mark per glyph, '_' for white space and 'x' for ink.
TEST_F(TemplateKitDraw, WordSpansSplitAfterWhiteSpaceAndAtRows) {
    struct Case {
        const char* name;
        const char* text;
        bool uppercase;
        std::uint32_t width;  // of the frame; narrow frames wrap the line
        std::vector<std::string> words;
    };
    // White space belongs to the word before it, and leading white space to the first word, so no
    // span consists of spaces unless the whole text does. A line break leaves no glyph, which is
    // why "on" has no mark after it there. Upper case turns the sharp s into two letters, so six
    // characters become seven marks: spans count glyphs, not characters of the text.
    const Case cases[] = {
        {"one word", "Hold", false, 1920, {"xxxx"}},
        {"two words", "Hold on", false, 1920, {"xxxx_", "xx"}},
        {"the whole line", "Hold on to me tonight", false, 1920, {"xxxx_", "xx_", "xx_", "xx_", "xxxxxxx"}},
        {"a hard break without a space", "Hold on\ntonight", false, 1920, {"xxxx_", "xx", "xxxxxxx"}},
        {"a soft wrap", "Hold on to me tonight", false, 640, {"xxxx_", "xx_", "xx_", "xx_", "xxxxxxx"}},
        {"only spaces", "   ", false, 1920, {"___"}},
        {"leading and doubled spaces", "  Hold  on ", false, 1920, {"__xxxx__", "xx_"}},
        {"upper-cased", "stra\u00dfe zu", true, 1920, {"xxxxxxx_", "xx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Line l{fonts, timed(c.text, LineKind::Verse)};
        l.config = {{"font", "oswald"}, {"uppercase", c.uppercase}, {"fontScale", 1}};
        l.width = c.width;
        const auto line = kit::sized_line(l.ctx(), {1.1f, 0.03f});
        const auto spans = kit::word_spans(line.glyphs);
        std::vector<std::string> words;
        std::size_t next = 0;  // the spans cover every glyph once, in order
        for (const auto& span : spans) {
            // Both ends of a span are inclusive. Starting each span exactly where the last one
            // ended rules out gaps and overlaps, and the check after the loop rules out glyphs
            // left over at the end.
            EXPECT_EQ(span.first, next);
            ASSERT_LE(span.first, span.last);
            std::string marks;
            for (std::size_t i = span.first; i <= span.last; ++i) {
                marks += line.glyphs[i].space ? '_' : 'x';
                EXPECT_EQ(line.glyphs[i].row, line.glyphs[span.first].row);  // a word never spans two rows
            }
            words.push_back(marks);
            next = span.last + 1;
        }
        EXPECT_EQ(next, line.glyphs.size());
        EXPECT_EQ(words, c.words);
        // The wrapped line must give the same words as the unwrapped one, so that case would also
        // pass if the narrow frame did not wrap at all. This makes sure it did.
        if (std::string(c.name) == "a soft wrap") EXPECT_GT(line.block.layout->lines.size(), 1u);
    }
    // A line without glyphs has no words, not one empty span: with an inclusive last index, an
    // empty span could not be written down.
    EXPECT_TRUE(kit::word_spans({}).empty());
}

}  // namespace

namespace {

// A stagger is kept while the last letter is in three frames before three
// quarters of the line, and shortened to bring it in then otherwise.
TEST(TemplateKit, FittedStagger) {
    struct Case {
        double stagger;
        std::size_t count;
        std::uint32_t line_frames;
        double letter_frames;
        double want;
    };
    // The longest step that fits is the time left after one letter's own entrance, shared among
    // the gaps between letters, of which there are count − 1. A single letter keeps its stagger
    // even in a line too short for it, as there is no gap to shorten. In 20 frames the limit is
    // 12, less than the 18 one letter needs, so the step stops at 0 and does not go negative.
    const Case cases[] = {
        {3, 10, 240, 18, 3},           // 27 + 18 <= 177: fits, kept
        {3, 54, 240, 18, 3},           // 159 + 18 = 177: just fits
        {3, 55, 240, 18, 159.0 / 54},  // 162 + 18 > 177: (177 − 18) / 54
        {3, 55, 120, 18, 69.0 / 54},   // 162 + 18 > 87: (87 − 18) / 54
        {2, 1, 10, 18, 2},             // one letter: nothing to stagger
        {2, 0, 10, 18, 2},
        {0, 55, 120, 18, 0},           // no stagger stays none
        {3, 55, 20, 18, 0},            // not even one letter fits: all at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " letters in " + std::to_string(c.line_frames));
        const double got = kit::fitted_stagger(c.stagger, c.count, c.line_frames, c.letter_frames);
        EXPECT_DOUBLE_EQ(got, c.want);
        // A count of 0 must not reach count − 1, which would wrap around in an unsigned type. A
        // step of 0 is left out too, because the letters may then be longer than the limit
        // whatever the step.
        if (c.count > 1 && got > 0) {
            EXPECT_LE(got * static_cast<double>(c.count - 1) + c.letter_frames, 0.75 * c.line_frames - 3 + 1e-9);
        }
    }
}

// A single row's span is the block's middle exactly, so devices placed from
// it stay where they were; on wrapped rows the first and last row's middles.
TEST_F(TemplateKitDraw, RowSpanAndRowExtents) {
    Line l{fonts, timed("Hold on", LineKind::Chorus)};
    l.config = {{"fontScale", 1.0}};
    const auto one = kit::line_block(l.ctx());
    const auto span = kit::row_span(one);
    EXPECT_EQ(span.rows, 1u);
    // The comparison is exact on purpose. Taking the middle from the row's own measures could
    // differ in the last bits and shift whatever is placed from it.
    EXPECT_EQ(span.first_mid, one.y + one.height / 2);
    EXPECT_EQ(span.last_mid, one.y + one.height / 2);
    EXPECT_EQ(kit::row_mid(one, 0), one.y + one.height / 2);

    l.line = timed("Tonight I keep running back to you, running back to you", LineKind::Chorus);
    l.width = 1080;
    l.height = 1920;
    const auto tall = kit::line_block(l.ctx());
    const auto& lines = tall.layout->lines;
    // The rows below are picked by index, so the test stops here if a change in font or size wraps
    // the text differently.
    ASSERT_EQ(lines.size(), 3u);
    const auto rows = kit::row_span(tall);
    EXPECT_EQ(rows.rows, 3u);
    EXPECT_DOUBLE_EQ(rows.first_mid, tall.y + lines[0].height / 2.0);
    EXPECT_DOUBLE_EQ(rows.last_mid, tall.y + lines[2].top + lines[2].height / 2.0);
    EXPECT_DOUBLE_EQ(kit::row_mid(tall, 1), tall.y + lines[1].top + lines[1].height / 2.0);
    // A row past the end reads as the last one: 7 is held to 2 in a block of three rows, so a
    // caller with too large an index gets a usable place.
    EXPECT_EQ(kit::row_mid(tall, 7), rows.last_mid);
    EXPECT_LT(rows.first_mid, tall.y + tall.height / 2);
    EXPECT_GT(rows.last_mid, tall.y + tall.height / 2);

    const auto glyphs = tall.layout.glyphs();
    // A row's extent runs from its leftmost pen position to its furthest advance, in frame
    // coordinates with the block's x added. It is measured by advances, not by ink, and white
    // space counts as much as letters do.
    const auto extents = kit::row_extents(tall, glyphs);
    ASSERT_EQ(extents.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_TRUE(extents[r]);
        double left = 1e9, right = -1e9;
        for (const auto& g : glyphs)
            if (g.row == r) left = std::min(left, tall.x + g.x), right = std::max(right, tall.x + g.x + g.advance);
        EXPECT_EQ(extents[r]->left, left);
        EXPECT_EQ(extents[r]->right, right);
    }
}

}  // namespace

namespace {

// Each copy's move from the block's place, and its alpha, in recorded order.
struct RingCopy {
    double dx, dy;
    float alpha;
    bool latin;  // set in the block's own (embedded) font rather than a system one
};
// There is one entry per glyph run, not per copy of the text. The counts in the test below equal
// the number of copies only because its lines fit on one row and hold one run for each font.
std::vector<RingCopy> ring_copies(const scene::Scene& s, const kit::LineBlock& b, const scene::Font& own) {
    std::vector<RingCopy> out;
    for (const auto& run : glyph_runs(s))
        out.push_back({run.transform.e - b.x, run.transform.f - b.y, std::get<scene::Color>(run.brush).a,
                       run.font == own});
    return out;
}

}  // namespace

// A ring of copies round letters with thin strokes (Chinese in a system
// font) is filled in so the copies merge into a halo; the display face's
// letters keep the ring they were given.
TEST_F(TemplateKitDraw, TextRingFillsInRoundThinStrokes) {
    const scene::Color glow = scene::Color::rgb8(0xec, 0x48, 0x99).with_alpha(77 / 255.0f);
    const auto block = [&](const char* text) {
        Line l{fonts, timed(text, LineKind::Chorus)};
        l.config = {{"font", "pacifico"}, {"fontScale", 1}};
        return kit::line_block(l.ctx());
    };
    const auto latin = block("Neon nights");
    // The mixed line is set in the same display font, so this one font serves to tell its Latin
    // runs from those that fell back to another face.
    const scene::Font own = latin.layout->lines.at(0).runs.at(0).font;
    {
        SCOPED_TRACE("display face: the ring as given");
        scene::Scene s;
        kit::draw_text_ring(s, latin, 8, 27, glow, 0, 5);
        const auto copies = ring_copies(s, latin, own);
        ASSERT_EQ(copies.size(), 8u);
        // The copies start at the right and go round in steps of 45 degrees, clockwise on screen
        // as y points down. The last two arguments of the call move the whole circle, here 5
        // pixels down. These copies keep fractional places: at 45 degrees the offset is 19.09, not
        // 19.
        for (int j = 0; j < 8; ++j) {
            EXPECT_NEAR(copies[j].dx, 27 * std::cos(j * std::numbers::pi / 4), 1e-9);
            EXPECT_NEAR(copies[j].dy, 5 + 27 * std::sin(j * std::numbers::pi / 4), 1e-9);
            EXPECT_EQ(copies[j].alpha, glow.a);
        }
    }
    for (const double radius : {13.5, 27.0, 72.0}) {
        SCOPED_TRACE(radius);
        const auto mixed = block("Neon 月光下跳舞");
        scene::Scene s;
        kit::draw_text_ring(s, mixed, 8, radius, glow);
        const auto copies = ring_copies(s, mixed, own);
        std::vector<RingCopy> thin, own_face;
        // The split by font shows that the two parts of one line are treated separately: thin
        // strokes in a line must not change the ring round its Latin word.
        for (const auto& c : copies) (c.latin ? own_face : thin).push_back(c);
        // The Latin word keeps its eight copies at the given alpha.
        ASSERT_EQ(own_face.size(), 8u);
        for (const auto& c : own_face) EXPECT_EQ(c.alpha, glow.a);
        // The Chinese letters: more copies, evenly round the same circle (to
        // the nearest pixel), neighbours at most half a thin stroke (under 6
        // pixels) apart, each
        // fainter, and where all cover a pixel as bright as eight at the given alpha.
        const auto n = thin.size();
        // More than the eight asked for, but at most 48, so a wide ring cannot multiply the
        // drawing work without limit.
        ASSERT_GT(n, 8u);
        ASSERT_LE(n, 48u);
        for (std::size_t j = 0; j < n; ++j) {
            const double a = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
            // Whole pixels apart, for the renderer to rasterise the letters once.
            EXPECT_NEAR(thin[j].dx, std::round(radius * std::cos(a)), 1e-9) << j;
            EXPECT_NEAR(thin[j].dy, std::round(radius * std::sin(a)), 1e-9) << j;
            EXPECT_EQ(thin[j].alpha, thin[0].alpha);
        }
        // 2 × radius × sin(π / n) is the straight distance between neighbours on the circle. A
        // radius of 27 needs at least 29 copies to come below 6 pixels. At 72 even 48 copies are
        // about 9.4 apart, so the distance is not checked once the cap is reached.
        if (n < 48) EXPECT_LT(2 * radius * std::sin(std::numbers::pi / static_cast<double>(n)), 6.0);
        EXPECT_LT(thin[0].alpha, glow.a);
        // Where n layers of alpha a overlap, they cover 1 − (1 − a)^n. Eight layers at 77 / 255
        // cover about 0.94, and 48 layers reach the same with an alpha near 0.06. Without lowering
        // the alpha, the added copies would turn the halo into a solid shape.
        EXPECT_NEAR(1 - std::pow(1 - thin[0].alpha, static_cast<double>(n)), 1 - std::pow(1 - glow.a, 8.0), 0.03);
    }
}
