// Registration tables. Each family is the concatenation of its groups in
// registry order (stand-alone components first, then the packs); a group is a
// module's `members()`, its descriptors in the module's own order. Adding a
// pack is one line in its family's table, at the pack's place.
#include "component/registry.h"

#include <span>

#include "component/info.h"
#include "component/member_records.h"

#include "component/backgrounds/aurora.h"
#include "component/backgrounds/bgpack_abstract.h"
#include "component/backgrounds/bgpack_aqua.h"
#include "component/backgrounds/bgpack_audio.h"
#include "component/backgrounds/bgpack_broadcast.h"
#include "component/backgrounds/bgpack_cartoon.h"
#include "component/backgrounds/bgpack_corporate.h"
#include "component/backgrounds/bgpack_cosmic.h"
#include "component/backgrounds/bgpack_crystal.h"
#include "component/backgrounds/bgpack_doodle.h"
#include "component/backgrounds/bgpack_focus.h"
#include "component/backgrounds/bgpack_fractal.h"
#include "component/backgrounds/bgpack_geometric.h"
#include "component/backgrounds/bgpack_glitch.h"
#include "component/backgrounds/bgpack_interview.h"
#include "component/backgrounds/bgpack_liquid.h"
#include "component/backgrounds/bgpack_lofi.h"
#include "component/backgrounds/bgpack_minimal.h"
#include "component/backgrounds/bgpack_motion.h"
#include "component/backgrounds/bgpack_nature.h"
#include "component/backgrounds/bgpack_neon.h"
#include "component/backgrounds/bgpack_paper.h"
#include "component/backgrounds/bgpack_podcast.h"
#include "component/backgrounds/bgpack_retro.h"
#include "component/backgrounds/bgpack_science.h"
#include "component/backgrounds/bgpack_story.h"
#include "component/backgrounds/bgpack_study.h"
#include "component/backgrounds/bgpack_tech.h"
#include "component/backgrounds/bgpack_urban.h"
#include "component/backgrounds/bgpack_wellness.h"
#include "component/backgrounds/bgpack_zen.h"
#include "component/backgrounds/cassette_tape.h"
#include "component/backgrounds/disco_ball.h"
#include "component/backgrounds/ember_glow.h"
#include "component/backgrounds/galaxy_spiral.h"
#include "component/backgrounds/kaleidoscope.h"
#include "component/backgrounds/lava_lamp.h"
#include "component/backgrounds/matrix_rain.h"
#include "component/backgrounds/nebula.h"
#include "component/backgrounds/starfield_warp.h"
#include "component/templates/bounce_drop.h"
#include "component/templates/extrude_3d.h"
#include "component/templates/fade_slide.h"
#include "component/templates/glitch_cut.h"
#include "component/templates/letter_dance.h"
#include "component/templates/marquee_roll.h"
#include "component/templates/neon_sign.h"
#include "component/templates/pack_book.h"
#include "component/templates/pack_calm.h"
#include "component/templates/pack_caption.h"
#include "component/templates/pack_cinematic.h"
#include "component/templates/pack_docu.h"
#include "component/templates/pack_experimental.h"
#include "component/templates/pack_glitch.h"
#include "component/templates/pack_impact.h"
#include "component/templates/pack_kinetic.h"
#include "component/templates/pack_lecture.h"
#include "component/templates/pack_minimal.h"
#include "component/templates/pack_neon.h"
#include "component/templates/pack_news.h"
#include "component/templates/pack_note.h"
#include "component/templates/pack_particle.h"
#include "component/templates/pack_quote.h"
#include "component/templates/pack_subtitle.h"
#include "component/templates/pack_talk.h"
#include "component/templates/pack_three_d.h"
#include "component/templates/pack_wave.h"
#include "component/templates/rubber_band.h"
#include "component/templates/typewriter.h"
#include "component/templates/wide_tracked.h"
#include "component/time_visuals/analog_watch.h"
#include "component/time_visuals/beat_dots.h"
#include "component/time_visuals/big_clock.h"
#include "component/time_visuals/cinematic_bar.h"
#include "component/time_visuals/flip_clock.h"
#include "component/time_visuals/minimal_corner.h"
#include "component/time_visuals/nixie_tubes.h"
#include "component/time_visuals/none.h"
#include "component/time_visuals/seven_seg.h"
#include "component/time_visuals/spectrum_bars.h"
#include "component/time_visuals/tvpack_ambient.h"
#include "component/time_visuals/tvpack_book.h"
#include "component/time_visuals/tvpack_camera.h"
#include "component/time_visuals/tvpack_cinema.h"
#include "component/time_visuals/tvpack_data.h"
#include "component/time_visuals/tvpack_editorial.h"
#include "component/time_visuals/tvpack_focus.h"
#include "component/time_visuals/tvpack_geo.h"
#include "component/time_visuals/tvpack_lecture.h"
#include "component/time_visuals/tvpack_live.h"
#include "component/time_visuals/tvpack_luxe.h"
#include "component/time_visuals/tvpack_minimal.h"
#include "component/time_visuals/tvpack_nature.h"
#include "component/time_visuals/tvpack_neon.h"
#include "component/time_visuals/tvpack_playful.h"
#include "component/time_visuals/tvpack_podcast.h"
#include "component/time_visuals/tvpack_retro.h"
#include "component/time_visuals/tvpack_sci.h"
#include "component/time_visuals/tvpack_session.h"
#include "component/time_visuals/tvpack_studio.h"
#include "component/time_visuals/tvpack_study.h"
#include "component/time_visuals/tvpack_timeline.h"
#include "component/time_visuals/waveform_scroll.h"

namespace component {

namespace {

// Turns static tables of member records into objects behind the template, background and time
// visual interfaces, then lists, describes or looks them up. A table entry is a function pointer
// that yields a span of records, so nothing is read from a group until build() calls it. build()
// walks a family's table in order and wraps each record in an adapter; describe() and find() both
// consume the list that build() returns. The only state kept between calls is the three tables, so
// each public call makes its adapters afresh. Table order decides the order of the lists and which
// record wins a lookup.
template <class M>
using Group = std::span<const M> (*)();

// A descriptor seen through its family's interface.
template <class Interface, class M>
class Described : public Interface {
public:
    // Binds to the record without copying it, so the constructor must be given an element of a
    // group's own storage. A temporary would leave the adapter with a dangling reference as soon
    // as the construction expression ended.
    explicit Described(const M& member) : member_(member) {}
    // Converted from the record on each call and returned by value, so callers that need several
    // fields do better to keep the result. It is final, as schema() is, so the three adapters can
    // differ only in how they draw.
    ComponentMeta meta() const final { return meta_of(member_.meta); }
    ::schema::ConfigSchema schema() const final { return schema_of(member_.fields); }

protected:
    // A reference, not a copy: the record has to outlive every adapter made from it, including one
    // that find() has handed to a caller. It also makes adapters non-assignable; two adapters
    // built for the same record share it.
    const M& member_;
};

// The base supplies meta() and schema(), leaving the drawing call as the one thing to add. The
// inherited constructor is what lets build() create the adapter straight from a record.
class TemplateAdapter final : public Described<Template, TemplateMember> {
public:
    using Described::Described;
    // This interface names its drawing call draw_line and passes a LineCtx, unlike the draw and
    // DrawCtx of the other two families. The record's own entry is still called draw, so the
    // adapter bridges the two names. It keeps no state between calls; whatever varies has to
    // arrive through the scene or the context.
    void draw_line(scene::Scene& scene, const LineCtx& ctx) const override { member_.draw(scene, ctx); }
};

// Has the same shape as the template adapter but is a separate type, because its record type and
// drawing signature differ. Pairing a table with the wrong adapter fails to compile, since the
// constructor accepts only a BackgroundMember.
class BackgroundAdapter final : public Described<Background, BackgroundMember> {
public:
    using Described::Described;
    // Forwards both arguments unchanged, so what the scene receives is decided wholly by the
    // record's draw entry.
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override { member_.draw(scene, ctx); }
};

// The "none" entry goes through this adapter like the rest: it is an ordinary record in the table,
// not a null box, so callers need no special case for it.
class TimeVisualAdapter final : public Described<TimeVisual, TimeVisualMember> {
public:
    using Described::Described;
    // Matches the background adapter's signature, yet the record is a TimeVisualMember, so the two
    // families cannot be mixed up in a table.
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override { member_.draw(scene, ctx); }
};

// Function-local tables: the lists may be asked for during static
// initialisation (test generators), before namespace-scope tables exist.

// Templates, position 0 "letter-dance" first.
const std::vector<Group<TemplateMember>>& template_groups() {
    // Built once, on the first call, and C++ guarantees that concurrent first calls wait for that
    // one initialisation. Storing function pointers means no members() runs here. The position
    // notes are not checked by the code: a position is the sum of the sizes of the groups before
    // it. Ten single entries take 0 to 9, so the first pack of ten starts at 10, and a group
    // inserted in the middle shifts every later position.
    static const std::vector<Group<TemplateMember>> groups = {
        templates::letter_dance::members,  // position 0
        templates::fade_slide::members,    // position 1
        templates::typewriter::members,    // position 2
        templates::neon_sign::members,     // position 3
        templates::glitch_cut::members,    // position 4
        templates::rubber_band::members,   // position 5
        templates::marquee_roll::members,  // position 6
        templates::extrude_3d::members,    // position 7
        templates::bounce_drop::members,   // position 8
        templates::wide_tracked::members,  // position 9
        templates::pack_kinetic::members,  // positions 10–19
        templates::pack_impact::members,   // positions 20–29
        templates::pack_glitch::members,   // positions 30–39
        templates::pack_neon::members,     // positions 40–49
        templates::pack_minimal::members,  // positions 50–59
        templates::pack_wave::members,     // positions 60–69
        templates::pack_three_d::members,  // positions 70–79
        templates::pack_particle::members,      // positions 80–89
        templates::pack_cinematic::members,     // positions 90–99
        templates::pack_experimental::members,  // positions 100–109
        templates::pack_caption::members,       // positions 110–119
        templates::pack_lecture::members,       // positions 120–129
        templates::pack_quote::members,         // positions 130–139
        templates::pack_subtitle::members,      // positions 140–149
        templates::pack_talk::members,          // positions 150–159
        templates::pack_docu::members,          // positions 160–169
        templates::pack_calm::members,          // positions 170–179
        templates::pack_note::members,          // positions 180–189
        templates::pack_news::members,          // positions 190–199
        templates::pack_book::members,          // positions 200–209
    };
    // Returning a reference is fine because the table has static storage; it is not rebuilt or
    // copied for each caller.
    return groups;
}

// Backgrounds, position 0 "ember-glow" first.
const std::vector<Group<BackgroundMember>>& background_groups() {
    // Ten single entries, then packs of ten, so by the notes the pack at table index n, for n from
    // 10 up, starts at 10 + (n − 10) × 10: index 12 is bgpack_retro, at 30. The rule holds only
    // while every pack keeps ten members; a record added to one pack moves all the packs after it.
    static const std::vector<Group<BackgroundMember>> groups = {
        backgrounds::ember_glow::members,  // position 0
        backgrounds::nebula::members,  // position 1
        backgrounds::lava_lamp::members,  // position 2
        backgrounds::matrix_rain::members,  // position 3
        backgrounds::kaleidoscope::members,  // position 4
        backgrounds::galaxy_spiral::members,  // position 5
        backgrounds::cassette_tape::members,  // position 6
        backgrounds::disco_ball::members,  // position 7
        backgrounds::starfield_warp::members,  // position 8
        backgrounds::aurora::members,  // position 9
        backgrounds::bgpack_geometric::members,  // positions 10–19
        backgrounds::bgpack_liquid::members,  // positions 20–29
        backgrounds::bgpack_retro::members,  // positions 30–39
        backgrounds::bgpack_audio::members,  // positions 40–49
        backgrounds::bgpack_cartoon::members,  // positions 50–59
        backgrounds::bgpack_cosmic::members,  // positions 60–69
        backgrounds::bgpack_nature::members,  // positions 70–79
        backgrounds::bgpack_neon::members,  // positions 80–89
        backgrounds::bgpack_minimal::members,  // positions 90–99
        backgrounds::bgpack_abstract::members,  // positions 100–109
        backgrounds::bgpack_podcast::members,  // positions 110–119
        backgrounds::bgpack_glitch::members,  // positions 120–129
        backgrounds::bgpack_paper::members,  // positions 130–139
        backgrounds::bgpack_doodle::members,  // positions 140–149
        backgrounds::bgpack_fractal::members,  // positions 150–159
        backgrounds::bgpack_crystal::members,  // positions 160–169
        backgrounds::bgpack_zen::members,  // positions 170–179
        backgrounds::bgpack_urban::members,  // positions 180–189
        backgrounds::bgpack_motion::members,  // positions 190–199
        backgrounds::bgpack_aqua::members,  // positions 200–209
        backgrounds::bgpack_study::members,  // positions 210–219
        backgrounds::bgpack_lofi::members,  // positions 220–229
        backgrounds::bgpack_corporate::members,  // positions 230–239
        backgrounds::bgpack_science::members,  // positions 240–249
        backgrounds::bgpack_interview::members,  // positions 250–259
        backgrounds::bgpack_broadcast::members,  // positions 260–269
        backgrounds::bgpack_focus::members,  // positions 270–279
        backgrounds::bgpack_story::members,  // positions 280–289
        backgrounds::bgpack_tech::members,  // positions 290–299
        backgrounds::bgpack_wellness::members,  // positions 300–309
    };
    // The same object is returned on every call, and it is const, so a family cannot be extended
    // at run time through this reference.
    return groups;
}

// Time visuals: "none" with the stand-alone time visuals, then the packs.
const std::vector<Group<TimeVisualMember>>& time_visual_groups() {
    // Here there are eleven single entries, so the packs start at 11 rather than 10. The notes
    // give tvpack_camera twelve positions, 121 to 132, where the other packs have ten, which is
    // why the packs after it start at 133, 143 and so on. Don't work out a position here by
    // assuming equal pack sizes.
    static const std::vector<Group<TimeVisualMember>> groups = {
        time_visuals::none::members,  // position 0
        time_visuals::big_clock::members,  // position 1
        time_visuals::minimal_corner::members,  // position 2
        time_visuals::cinematic_bar::members,  // position 3
        time_visuals::beat_dots::members,  // position 4
        time_visuals::spectrum_bars::members,  // position 5
        time_visuals::waveform_scroll::members,  // position 6
        time_visuals::flip_clock::members,  // position 7
        time_visuals::nixie_tubes::members,  // position 8
        time_visuals::seven_seg::members,  // position 9
        time_visuals::analog_watch::members,  // position 10
        time_visuals::tvpack_minimal::members,  // positions 11–20
        time_visuals::tvpack_editorial::members,  // positions 21–30
        time_visuals::tvpack_sci::members,  // positions 31–40
        time_visuals::tvpack_retro::members,  // positions 41–50
        time_visuals::tvpack_geo::members,  // positions 51–60
        time_visuals::tvpack_nature::members,  // positions 61–70
        time_visuals::tvpack_studio::members,  // positions 71–80
        time_visuals::tvpack_neon::members,  // positions 81–90
        time_visuals::tvpack_playful::members,  // positions 91–100
        time_visuals::tvpack_cinema::members,  // positions 101–110
        time_visuals::tvpack_luxe::members,  // positions 111–120
        time_visuals::tvpack_camera::members,  // positions 121–132
        time_visuals::tvpack_podcast::members,  // positions 133–142
        time_visuals::tvpack_lecture::members,  // positions 143–152
        time_visuals::tvpack_focus::members,  // positions 153–162
        time_visuals::tvpack_data::members,  // positions 163–172
        time_visuals::tvpack_live::members,  // positions 173–182
        time_visuals::tvpack_book::members,  // positions 183–192
        time_visuals::tvpack_session::members,  // positions 193–202
        time_visuals::tvpack_timeline::members,  // positions 203–212
        time_visuals::tvpack_ambient::members,  // positions 213–222
        time_visuals::tvpack_study::members,  // positions 223–232
    };
    // Callers hold this only while building a list; the table itself lives until static
    // destruction.
    return groups;
}

// Adapter and Box are named by the caller, while M is deduced from the table. Box must be
// constructible from a std::unique_ptr to the adapter, which is how the concrete type is hidden
// behind the family's interface.
template <class Adapter, class Box, class M>
std::vector<Box> build(const std::vector<Group<M>>& groups) {
    // Starts empty and grows as it goes, since the total is unknown until each group has been
    // called.
    std::vector<Box> out;
    // Two nested walks flatten the groups: with sizes 1, 1 and 10, the third group's first record
    // lands at index 2. A group with an empty span adds nothing and leaves no gap. The loop
    // variable refers to the record itself, not to a copy; taking it by value would leave the
    // adapter pointing at a dead local.
    for (const auto& group : groups)
        for (const M& member : group()) out.push_back(std::make_unique<Adapter>(member));
    // Ids are not compared here, so records with equal ids would both stay in the list.
    return out;
}

// Takes the list by value and so owns it: the adapters are destroyed on return, and only the
// descriptions survive.
template <class Box>
std::vector<ComponentInfo> describe(std::vector<Box> list) {
    std::vector<ComponentInfo> out;
    // One description is made per box, so the final size is known and the vector never reallocates
    // while filling.
    out.reserve(list.size());
    for (const auto& c : list) {
        // Kept in a local because it is used twice: first to derive the defaults, then as part of
        // the result.
        auto schema = c->schema();
        auto meta = c->meta();
        // Must come before the schema is moved from on the next line; asking a moved-from schema
        // for its defaults would read an unspecified state.
        auto defaults = schema.default_config();
        // Appended in list order, so the description at index i belongs to the component at index
        // i of the matching all_ function.
        out.push_back(ComponentInfo{std::move(meta), std::move(schema), std::move(defaults)});
    }
    return out;
}

// Also takes ownership of the list, so the boxes that don't match are destroyed when the call
// ends.
template <class Box>
Box find(std::vector<Box> list, std::string_view id) {
    // Scans from the front and stops at the first match, so with duplicate ids the earlier table
    // position wins. The id is compared exactly, with no trimming or case folding. As c refers to
    // an element of the list, std::move is needed to transfer the box out; a plain return would
    // try to copy it.
    for (auto& c : list)
        if (c->meta().id == id) return std::move(c);
    // An unknown id, or an empty one that no record carries, gives a null box instead of an error,
    // so callers must test the result before using it.
    return nullptr;
}

}  // namespace

// Each call creates a full new set of adapters that the caller owns, and an element's index is its
// registry position.
std::vector<TemplateBox> all_templates() { return build<TemplateAdapter, TemplateBox>(template_groups()); }
std::vector<BackgroundBox> all_backgrounds() { return build<BackgroundAdapter, BackgroundBox>(background_groups()); }
std::vector<TimeVisualBox> all_time_visuals() { return build<TimeVisualAdapter, TimeVisualBox>(time_visual_groups()); }

// Builds the whole family just to describe it, and nothing is cached, so a caller that needs the
// list often should hold on to it.
std::vector<ComponentInfo> list_templates() { return describe(all_templates()); }
std::vector<ComponentInfo> list_backgrounds() { return describe(all_backgrounds()); }
std::vector<ComponentInfo> list_time_visuals() { return describe(all_time_visuals()); }

// A lookup builds every adapter in the family before searching, so its cost grows with the
// registry even when the match is at position 0. Look a component up once and keep the box rather
// than repeating this per frame.
TemplateBox template_by_id(std::string_view id) { return find(all_templates(), id); }
BackgroundBox background_by_id(std::string_view id) { return find(all_backgrounds(), id); }
// Asking for the id of the "none" record gives a real box, while an unknown id gives null; the two
// results mean different things to a caller.
TimeVisualBox time_visual_by_id(std::string_view id) { return find(all_time_visuals(), id); }

}  // namespace component
