#include "component/templates/pack_particle.h"

#include <array>
#include <string_view>

#include "component/templates/pack_particle_habits.h"

namespace component::templates::pack_particle {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kScatterTags[] = {"mood:epic", "mood:mysterious", "energy:high", "format:music"};
constexpr std::string_view kExplodeTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music",
                                             "topic:party"};
constexpr std::string_view kDustTags[] = {"mood:nostalgic", "mood:dreamy", "energy:low", "format:music",
                                          "topic:nature"};
constexpr std::string_view kConfettiTags[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music",
                                              "topic:party"};
constexpr std::string_view kSparkleTags[] = {"mood:dreamy", "mood:romantic", "energy:low", "format:music",
                                             "topic:love"};
constexpr std::string_view kCrumbleTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music"};
constexpr std::string_view kMagnetTags[] = {"mood:focused", "mood:epic", "energy:high", "format:music",
                                            "topic:tech"};
constexpr std::string_view kFireflyTags[] = {"mood:mysterious", "mood:dreamy", "energy:low", "format:music",
                                             "topic:nature"};
constexpr std::string_view kRainTags[] = {"mood:melancholy", "mood:dreamy", "energy:mid", "format:music",
                                          "topic:water", "topic:nature"};
constexpr std::string_view kStarTags[] = {"mood:euphoric", "mood:epic", "energy:high", "format:music",
                                          "topic:party"};

constexpr std::array<MetaRow, 10> kRows{{
    {"pa-scatter-in", "Scatter In",
     "Letters fly in from deterministic random scattered positions and rotations, snapping into place. Great for "
     "dramatic reveals.",
     "Particle", "#f472b6", kScatterTags, "scatter"},
    {"pa-explode-out", "Explode Out",
     "Letters sit in place, then burst outward with a pop on every beat before snapping back. Electric energy for "
     "drops.",
     "Particle", "#f59e0b", kExplodeTags, "BOOM"},
    {"pa-dust-settle", "Dust Settle",
     "Letters materialise like settling dust \u2014 gentle random micro-offsets that decay into still, with a soft "
     "beat shimmer.",
     "Particle", "#d4a96a", kDustTags, "dust"},
    {"pa-confetti", "Confetti",
     "Bursts of tiny coloured confetti rectangles erupt behind the lyric on every beat, then flutter down. "
     "Party-ready.",
     "Particle", "#ec4899", kConfettiTags, "party"},
    {"pa-sparkle", "Sparkle",
     "Tiny twinkling star-dots flutter around every letter, pulsing brighter on the downbeat. Magical and "
     "delicate.",
     "Particle", "#fde68a", kSparkleTags, "shine"},
    {"pa-disintegrate", "Disintegrate",
     "Letters jitter and shed particle fragments that intensify on every beat, as if the text is crumbling. "
     "Perfect for heavy drops.",
     "Particle", "#ef4444", kCrumbleTags, "break"},
    {"pa-magnet", "Magnet",
     "Letters fly in from far off as if attracted by a magnet, the final snap hardening on the downbeat with a "
     "pulse.",
     "Particle", "#22d3ee", kMagnetTags, "snap"},
    {"pa-firefly", "Firefly",
     "Glowing firefly dots drift and converge on each letter, blinking brighter in sync with the beat. Ethereal "
     "and mysterious.",
     "Particle", "#86efac", kFireflyTags, "glow"},
    {"pa-rain-drop", "Rain Drop",
     "Letters fall like raindrops from above, staggered by position, squash-landing with a satisfying beat "
     "splash.",
     "Particle", "#7dd3fc", kRainTags, "rain"},
    {"pa-starburst", "Starburst",
     "Short radial lines shoot out from each letter on every beat like a starburst, fading instantly. Bold and "
     "kinetic for choruses.",
     "Particle", "#fbbf24", kStarTags, "STAR"},
}};

constexpr FieldRow kScatterOwn[] = {
    slider_row("spread", "Scatter spread", "Motion", 400, 50, 900, 10),
    slider_row("spin", "Entry spin", "Motion", 1.5, 0, 6, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.8, 0, 5, 0.1),
};
constexpr FieldRow kExplodeOwn[] = {
    slider_row("blastRadius", "Blast radius", "Motion", 60, 10, 200, 5),
    slider_row("sharpness", "Beat sharpness", "Motion", 4, 1, 10, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kDustOwn[] = {
    slider_row("drift", "Drift distance", "Motion", 30, 0, 100, 2),
    slider_row("shimmer", "Beat shimmer", "Motion", 4, 0, 20, 1),
    slider_row("stagger", "Reveal stagger", "Motion", 2.5, 0, 6, 0.1),
};
constexpr FieldRow kConfettiOwn[] = {
    slider_row("count", "Confetti count", "Motion", 22, 5, 50, 1),
    slider_row("speed", "Burst speed", "Motion", 1.8, 0.5, 4, 0.1),
    slider_row("size", "Piece size", "Style", 7, 2, 20, 1),
};
constexpr FieldRow kSparkleOwn[] = {
    slider_row("dotCount", "Dots per letter", "Motion", 4, 1, 10, 1),
    slider_row("orbitR", "Orbit radius", "Motion", 18, 5, 60, 1),
    slider_row("dotSize", "Dot size", "Style", 3, 1, 8, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kCrumbleOwn[] = {
    slider_row("jitter", "Jitter px", "Motion", 5, 0, 20, 1),
    slider_row("particles", "Particle count", "Motion", 6, 1, 16, 1),
    slider_row("shed", "Shed distance", "Motion", 30, 5, 80, 2),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kMagnetOwn[] = {
    slider_row("pullDist", "Pull distance", "Motion", 500, 100, 1200, 20),
    slider_row("snapBoost", "Snap boost", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kFireflyOwn[] = {
    slider_row("flies", "Fireflies per letter", "Motion", 5, 1, 12, 1),
    slider_row("wanderR", "Wander radius", "Motion", 40, 5, 120, 5),
    slider_row("flySize", "Firefly size", "Style", 4, 1, 10, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 4, 0.1),
};
constexpr FieldRow kRainOwn[] = {
    slider_row("dropH", "Drop height", "Motion", 300, 50, 700, 10),
    slider_row("squash", "Splash squash", "Motion", 0.22, 0, 0.5, 0.01),
    slider_row("stagger", "Letter stagger", "Motion", 2, 0, 5, 0.1),
};
constexpr FieldRow kStarOwn[] = {
    slider_row("rays", "Ray count", "Motion", 8, 3, 16, 1),
    slider_row("rayLen", "Ray length", "Motion", 28, 5, 80, 2),
    slider_row("thickness", "Ray thickness", "Style", 2, 0.5, 6, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kScatterFields = kit::pack_fields("archivo", true, "#f472b6", kScatterOwn);
constexpr auto kExplodeFields = kit::pack_fields("anton", true, "#f59e0b", kExplodeOwn);
constexpr auto kDustFields = kit::pack_fields("poppins", false, "#d4a96a", kDustOwn);
constexpr auto kConfettiFields = kit::pack_fields("pacifico", false, "#ec4899", kConfettiOwn);
constexpr auto kSparkleFields = kit::pack_fields("montserrat", false, "#fde68a", kSparkleOwn);
constexpr auto kCrumbleFields = kit::pack_fields("bebas", true, "#ef4444", kCrumbleOwn);
constexpr auto kMagnetFields = kit::pack_fields("teko", true, "#22d3ee", kMagnetOwn);
constexpr auto kFireflyFields = kit::pack_fields("montserrat", false, "#86efac", kFireflyOwn);
constexpr auto kRainFields = kit::pack_fields("oswald", true, "#7dd3fc", kRainOwn);
constexpr auto kStarFields = kit::pack_fields("bebas", true, "#fbbf24", kStarOwn);

constexpr TemplateMember kMembers[] = {
    {kRows[0], kScatterFields, draw_scatter_in},
    {kRows[1], kExplodeFields, draw_explode_out},
    {kRows[2], kDustFields, draw_dust_settle},
    {kRows[3], kConfettiFields, draw_confetti},
    {kRows[4], kSparkleFields, draw_sparkle},
    {kRows[5], kCrumbleFields, draw_disintegrate},
    {kRows[6], kMagnetFields, draw_magnet},
    {kRows[7], kFireflyFields, draw_firefly},
    {kRows[8], kRainFields, draw_rain_drop},
    {kRows[9], kStarFields, draw_starburst},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_particle
