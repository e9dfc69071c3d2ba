// The camera pack on the recorded scene: the readouts, the frame-wide
// overlays, the beat-driven parts and the progress marks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

// Renders single frames of the camera visuals and checks the recorded drawing commands instead of
// pixels. A test passes an id, a config and a Frame to frame(), filters the result with strokes,
// fills or glyphs, and compares shapes, alphas and transforms with geometry worked out again in
// the test for a 1920 by 1080 frame. Many checks pick a command by index, so the drawing order is
// part of what is tested, and an extra stroke or fill can break them without any visible error. An
// empty config stands for the manifest defaults.
class CameraScene : public PackScene {};

TEST_F(CameraScene, Readouts) {
    // A row sets only the Frame fields its readout depends on; designated initialisers leave the
    // others at their defaults.
    struct Case {
        const char* id;
        Frame f;
        const char* font;
        const char* text;
    };
    // The rows sit on padding, wrap and clamp boundaries. ALT pads its number to five characters
    // and lets 1234.6 overflow. RNG is the time left, 200 − 14.6 = 185.4, and stops at zero once t
    // passes the duration. The shutter is twice the frame rate, 24 giving 1/48. CAM moves on every
    // 60 seconds and wraps after eight: 479 is still in the eighth minute, 480 starts again at 01.
    // The lamp's last field is the frame within the second: 1965 = 65 × 30 + 15.
    const Case cases[] = {
        {"tvv-drone-telemetry", {.t = 0, .progress = 0}, "teko", "ALT   0.0M"},
        {"tvv-drone-telemetry", {.t = 0, .progress = 0}, "teko", "BAT 100%"},
        {"tvv-drone-telemetry", {.t = 1234.56, .progress = 0.5}, "teko", "ALT 1234.6M"},
        {"tvv-drone-telemetry", {.t = 0, .progress = 1}, "teko", "BAT   0%"},
        {"tvv-night-vision", {.t = 14.6, .duration = 200}, "teko", "RNG 0185M"},
        {"tvv-night-vision", {.t = 250, .duration = 200}, "teko", "RNG 0000M"},
        {"tvv-super8-counter", {.t = 125}, "teko", "FT 0042"},
        {"tvv-super8-counter", {.frame = 123}, "teko", "FR 00123"},
        {"tvv-exposure-strip", {.fps = 24}, "teko", "ISO 400   F/2.8   1/48   5600K"},
        {"tvv-exposure-strip", {.fps = 30}, "teko", "ISO 400   F/2.8   1/60   5600K"},
        {"tvv-cctv-cam", {.t = 59}, "teko", "CAM 01"},
        {"tvv-cctv-cam", {.t = 60}, "teko", "CAM 02"},
        {"tvv-cctv-cam", {.t = 479}, "teko", "CAM 08"},
        {"tvv-cctv-cam", {.t = 480}, "teko", "CAM 01"},
        {"tvv-director-viewfinder", {.progress = 0}, "teko", "24MM T2.8"},
        {"tvv-director-viewfinder", {.progress = 1}, "teko", "85MM T2.8"},
        {"tvv-director-viewfinder", {.progress = 0.125}, "teko", "12%"},
        {"tvv-zoom-rocker", {.progress = 0}, "teko", "24mm"},
        {"tvv-zoom-rocker", {.progress = 1}, "teko", "300mm"},
        {"tvv-camcorder-status", {.progress = 0.85}, "teko", "15%"},
        {"tvv-camcorder-status", {.progress = 1}, "teko", "0%"},
        {"tvv-camcorder-status", {.t = 3725, .duration = 3800}, "teko", "1:02:05"},
        {"tvv-camcorder-status", {.t = 5, .duration = 210}, "teko", "REMAIN 3:25"},
        {"tvv-vhs-rec", {.t = 5, .duration = 5}, "oswald", "T-0:00"},
        {"tvv-vhs-rec", {.t = 0, .duration = 0}, "oswald", "T-0:00"},
        {"tvv-on-air-lamp", {.t = 65.5, .frame = 1965}, "bebas", "LIVE • 00:01:05:15"},
        {"tvv-action-cam", {.t = 125}, "montserrat", "02:05"},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a failure, and the streamed id and text tell
        // which row failed, since they all share this line.
        EXPECT_TRUE(shows(frame(c.id, {}, c.f), c.font, c.text)) << c.id << ": " << c.text;
    }
}

TEST_F(CameraScene, DirectorViewfinderFrame) {
    // 14 is the slider's maximum. The inset is a percentage of each axis separately, giving 268.8
    // across and 151.2 down.
    const auto s = frame("tvv-director-viewfinder", {{"inset", 14}}, {});
    const auto st = strokes(s);
    const auto first = shape<scene::Line>(st[0]);
    EXPECT_NEAR(first.p0.x, 0.14 * 1920, 1e-9);
    EXPECT_NEAR(first.p0.y, 0.14 * 1080, 1e-9);
    // Brackets, centre marks and the crosshair; the thirds only when asked.
    EXPECT_EQ(st.size(), 8u + 4u + 3u);
    // Both toggles are flipped from their defaults, so four lines for the thirds replace the
    // crosshair's three strokes.
    EXPECT_EQ(strokes(frame("tvv-director-viewfinder", {{"thirds", true}, {"crosshair", false}}, {})).size(),
              8u + 4u + 4u);
    EXPECT_EQ(glyphs(s).size(), 5u);
}

TEST_F(CameraScene, VhsRecJitterAndTracking) {
    // Collects the transforms of the text runs in drawing order, so comparing two lists compares
    // the whole layout.
    const auto positions = [&](const Json& cfg, std::uint32_t n) {
        std::vector<scene::Affine> out;
        for (const auto& g : glyphs(frame("tvv-vhs-rec", cfg, {.frame = n}))) out.push_back(g.run.transform);
        return out;
    };
    EXPECT_EQ(positions({{"jitter", false}}, 1), positions({{"jitter", false}}, 2));
    // Jitter depends on the frame number alone here. Two empty lists would be equal, so this also
    // proves that text was drawn.
    EXPECT_NE(positions({}, 1), positions({}, 2));
    // The tracking band fades over four beats and stops below 0.05.
    const auto band = [&](std::uint32_t n, const Json& cfg) {
        // Only rectangles count, which leaves out the REC dot's fills: the dot is lit at frame 0,
        // yet the count with tracking off is zero.
        std::size_t rects = 0;
        for (const auto& f : fills(frame("tvv-vhs-rec", cfg, {.frame = n, .fpb = 10})))
            if (std::holds_alternative<scene::Rect>(f.shape)) ++rects;
        return rects;
    };
    EXPECT_GT(band(0, {}), 0u);
    EXPECT_EQ(band(0, {{"tracking", false}}), 0u);
    // Frame 26 is the first dark one: at 25 the strength is still 0.375 cubed, about 0.053.
    EXPECT_EQ(band(26, {}), 0u);  // (1 − 26/40)^3 ≈ 0.043
    // The REC dot blinks on the first of every two beats.
    EXPECT_EQ(fills(frame("tvv-vhs-rec", {{"tracking", false}}, {.frame = 9, .fpb = 10})).size(), 2u);
    // Frames 9 and 10 straddle the beat boundary at ten frames per beat. Tracking is off because
    // the band's rectangles would add to the count.
    EXPECT_EQ(fills(frame("tvv-vhs-rec", {{"tracking", false}}, {.frame = 10, .fpb = 10})).size(), 0u);
}

TEST_F(CameraScene, CamcorderLowBatteryFlashes) {
    const auto warn = tvs::color({{"c", "#ef4444"}}, "c");
    const auto level = [&](double p, std::uint32_t n) {
        // Fill 1 is the battery level. The lambda returns it by value, so it outlives the
        // temporary scene.
        return fills(frame("tvv-camcorder-status", {}, {.progress = p, .frame = n, .fpb = 10}))[1];
    };
    // At progress 0.85 the battery holds 15% and flashes within each beat: frame 2 of 10 is
    // bright, frame 5 is dim. At 0.5 the same frame 5 keeps the normal colour and full strength.
    EXPECT_EQ(solid(level(0.85, 2).brush), tvs::at_alpha(warn, 0.95));
    EXPECT_EQ(solid(level(0.85, 5).brush), tvs::at_alpha(warn, 0.25));
    EXPECT_EQ(solid(level(0.5, 5).brush), tvs::at_alpha(tvs::color({{"c", "#4ade80"}}, "c"), 0.95));
    // An empty battery still records its fill, with zero width, so the index stays valid.
    EXPECT_EQ(shape<scene::Rect>(level(1, 0)).width(), 0);
}

TEST_F(CameraScene, ZoomRockerReadoutRidesTheThumb) {
    for (const double p : {0.0, 0.5, 1.0}) {
        const auto s = frame("tvv-zoom-rocker", {}, {.progress = p});
        const double w = 420, h = 0.13 * w, x = (1920 - w) / 2;
        // The thumb's centre stays 0.65 h inside each end of the bar. With w = 420, h is 54.6 and
        // x is 750, so cx runs from 785.49 through 960 to 1134.51.
        const double x0 = x + 0.65 * h, cx = x0 + (x + w - 0.65 * h - x0) * p;
        const auto thumb = shape<scene::RoundedRect>(fills(s)[0]);
        EXPECT_NEAR((thumb.rect.x0 + thumb.rect.x1) / 2, cx, 1e-9);
        // The end margin is 0.65 × 0.13 = 0.0845 of the width, just over the 0.08 bound, whatever
        // the width.
        EXPECT_GT(cx, x + 0.08 * w);
        EXPECT_LT(cx, x + 0.92 * w);
        // The run's horizontal translation is zero at the frame's centre, 960, so the ends give
        // −174.51 and 174.51.
        EXPECT_NEAR(glyphs(s)[2].run.transform.e, cx - 960, 1e-9) << p;
    }
}

TEST_F(CameraScene, ExposureStripEdges) {
    // Edge values are case-sensitive: "Top" is not recognised and lands on the bottom edge, at
    // 1080 − 54 = 1026. The second members must all be doubles, or the list's pairs would differ
    // in type.
    for (const auto& [edge, y0] : {std::pair{"top", 0.0}, std::pair{"bottom", 1080.0 - 54}, std::pair{"Top", 1026.0}}) {
        const auto f = fills(frame("tvv-exposure-strip", {{"edge", edge}}, {.progress = 0.5}));
        // ASSERT, because the next lines index both fills.
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(shape<scene::Rect>(f[0]), (scene::Rect{0, y0, 1920, y0 + 54})) << edge;
        // The progress bar is 3 units thick and centred on the strip's inner edge: 54 for the top
        // strip, 1026 for the bottom one.
        const double ye = y0 == 0 ? 54 : y0;
        EXPECT_EQ(shape<scene::Rect>(f[1]), (scene::Rect{0, ye - 1.5, 960, ye + 1.5})) << edge;
    }
}

TEST_F(CameraScene, NightVisionGain) {
    const auto steady = frame("tvv-night-vision", {{"flicker", false}}, {.frame = 7});
    EXPECT_EQ(solid(strokes(steady)[0].brush).a, 1);
    EXPECT_EQ(solid(fills(steady)[0].brush).a, 1);
    const auto flicker = frame("tvv-night-vision", {}, {.frame = 7});
    // The gain comes from the frame number, so frame 7 gives the same flicker on each run. The
    // expected value goes through qa because the alpha is compared exactly.
    const double g = 0.8 + 0.2 * component::hash01(3.1 * 7);
    EXPECT_EQ(solid(strokes(flicker)[0].brush).a, tvs::qa(g));
    // The sweep's trail is a 16-segment polyline.
    const auto trail = strokes(flicker).back();
    // Sixteen joined segments share their inner points, hence 17.
    EXPECT_EQ(shape<scene::Path>(trail).points.size(), 17u);
}

TEST_F(CameraScene, DroneTelemetryClipsTheHorizon) {
    const auto s = frame("tvv-drone-telemetry", {}, {.frame = 5, .fpb = 20});
    const auto& cmds = s.commands();
    // ASSERT stops the test before std::get, which throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<scene::PushLayer>(cmds[0]));
    const auto& clip = std::get<scene::PushLayer>(cmds[0]);
    const double w = 260, h = 0.62 * w;
    const auto at = tvs::place("bottom-left", w, h, 1920, 1080);
    // With h = 161.2 the clip circle has radius 58.032, centred 67.704 right of and 74.152 below
    // the panel's corner.
    EXPECT_EQ(std::get<scene::Circle>(clip.clip), (scene::Circle{{at.x + 0.42 * h, at.y + 0.46 * h}, 0.36 * h}));
    // The layer closes after four commands, so what is drawn later is not clipped by the horizon's
    // circle.
    EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(cmds[5]));
    // The ground turns by 0.16 sin(π beats): a quarter beat in, 0.16 sin(π/4).
    const auto ground = std::get<scene::Fill>(cmds[1]);
    // atan2 of b and a recovers the rotation from the matrix: frame 5 of 20 is a quarter beat,
    // about 0.113 radians.
    EXPECT_NEAR(std::atan2(ground.transform.b, ground.transform.a), 0.16 * std::sin(std::acos(-1.0) / 4), 1e-12);
    // At least two GPS bars are always lit.
    for (const double t : {0.0, 1.0, 2.0, 3.0, 17.0, 99.0}) {
        std::size_t lit = 0;
        for (const auto& f : fills(frame("tvv-drone-telemetry", {}, {.t = t})))
            if (std::holds_alternative<scene::Rect>(f.shape) && solid(f.brush).a == 1) ++lit;
        EXPECT_GE(lit, 2u) << t;
        EXPECT_LE(lit, 4u) << t;
    }
}

TEST_F(CameraScene, ActionCamPillAndProgress) {
    for (const double p : {0.0, 1.0}) {
        const auto s = frame("tvv-action-cam", {}, {.progress = p});
        // 246.4 is 4.4 times the default size of 56, and the same at both ends of the song.
        EXPECT_NEAR(shape<scene::RoundedRect>(fills(s)[0]).rect.width(), 246.4, 1e-9);
        const auto st = strokes(s);
        const auto track = shape<scene::Line>(st[1]), done = shape<scene::Line>(st[2]);
        // At progress 0 the done line is still recorded with zero length, which keeps stroke 2
        // present.
        EXPECT_NEAR(done.p1.x - done.p0.x, p * (track.p1.x - track.p0.x), 1e-9);
    }
}

TEST_F(CameraScene, FocusPullHighlightAndMarker) {
    // Lists the horizontal offsets of the fully opaque labels, so a second highlighted label would
    // lengthen the string and fail the comparison. showText is off to keep the timecode out of it.
    const auto lit = [&](double p) {
        // Mid-beat, so the AF marker is not at full strength.
        const auto g = glyphs(frame("tvv-focus-pull", {{"showText", false}}, {.progress = p, .frame = 7}));
        std::string out;
        for (const auto& r : g)
            if (solid(r.run.brush).a == 1) out += std::to_string(r.run.transform.e) + " ";
        return out;
    };
    // x is 730, and the marks lie a fifth of the width apart. Progress 0.4 falls on the third
    // mark, at −46, while 0.9 is 4.5 intervals along and highlights the last, at 230.
    const double w = 460, x = (1920 - w) / 2;
    EXPECT_EQ(lit(0), std::to_string(x - 960) + " ");
    EXPECT_EQ(lit(0.4), std::to_string(x + w * 2 / 5 - 960) + " ");
    EXPECT_EQ(lit(0.9), std::to_string(x + w - 960) + " ");
    // The marker's brackets centre on the first mark at 0 and the last at 1.
    for (const double p : {0.0, 1.0}) {
        const auto st = strokes(frame("tvv-focus-pull", {}, {.progress = p}));
        // Counted from the back, past the scale's own strokes. The arm starts 0.3 × 0.14 × 460 =
        // 19.32 left of the marker's centre.
        const auto arm = shape<scene::Line>(st[st.size() - 9]);
        EXPECT_NEAR(arm.p0.x + 0.3 * 0.14 * w, x + w * p, 1e-9);
    }
}

TEST_F(CameraScene, SignalBarsAndSuper8Ring) {
    for (const double t : {0.0, 1.0, 2.0, 5.0, 41.0}) {
        std::size_t lit = 0;
        for (const auto& f : fills(frame("tvv-on-air-lamp", {}, {.t = t})))
            if (std::holds_alternative<scene::Rect>(f.shape) && solid(f.brush).a == 1) ++lit;
        EXPECT_GE(lit, 2u) << t;
        EXPECT_LE(lit, 5u) << t;
    }
    struct Case {
        double p;
        std::size_t points;  // 0: no ring
    };
    // The ring appears only above 0.002. The counts fit 48 segments to a full turn, rounded up,
    // plus one point: 0.0021 gives one segment and 2 points, 0.5 gives 24 and 25.
    for (const auto& c : {Case{0, 0}, Case{0.002, 0}, Case{0.0021, 2}, Case{0.5, 25}, Case{1, 49}}) {
        // Stays zero when no path is stroked, which is how a missing ring is told apart.
        std::size_t points = 0;
        for (const auto& st : strokes(frame("tvv-super8-counter", {}, {.progress = c.p})))
            if (const auto* path = std::get_if<scene::Path>(&st.shape)) points = path->points.size();
        EXPECT_EQ(points, c.points) << c.p;
    }
}

}  // namespace
