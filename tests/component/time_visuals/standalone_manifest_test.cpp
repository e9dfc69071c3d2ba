// Meta, schema and defaults of the ten stand-alone time visuals, against their tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace {

using component::testing::tv::meta_row;
using component::testing::tv::rows;

// Compares the registry's entries for ten visuals with tables of compact text. The helpers
// meta_row() and rows() turn a live entry into the same bar-separated form, so a difference shows
// up as two readable strings. The defaults are not listed a second time: defaults_of() extracts
// them from the expected field rows, and the result is compared with the entry's default_config. A
// change to a field's default therefore has to reach the schema, the default config and the table
// together.
struct Manifest {
    // Index into list_time_visuals(). It starts at 1 because slot 0 holds "none", so moving a
    // visual within the registry breaks its row.
    int position;
    // Id, name, description, category, colour and comma-separated tags, joined by bars.
    std::string meta;
    // One row per field: key, control, label, group, default, minimum, maximum, step and options.
    // Columns that don't apply stay empty but keep their bars. The default is written as JSON,
    // which is why strings carry their own quotes, as in "\"anton\"", while 280.0 and true do not.
    std::vector<std::string> fields;
};

const std::vector<Manifest>& manifests() {
    // Built on the first call and handed out by reference afterwards, so looping over it copies
    // nothing. The order of the strings inside fields matters, because the schema rows are
    // compared as whole vectors.
    static const std::vector<Manifest> m = {
        {1,
         "big-clock|Big Clock|Massive centered timecode that anchors the frame. The HUD as feature.|Minimal|#fafaf9|"
         "mood:focused,energy:mid,format:music,format:podcast",
         {"size|slider|Size|Type|280.0|60.0|600.0|1.0|", "font|select|Font|Type|\"anton\"||||fonts",
          "textColor|color|Text|Colors|\"#fafaf9\"||||", "shadowColor|color|Shadow|Colors|\"#000000\"||||",
          "yOffset|slider|Vertical|Layout|35.0|-50.0|50.0|1.0|",
          "shadowAlpha|slider|Shadow strength|Colors|0.45|0.0|1.0|0.05|"}},
        {2,
         "minimal-corner|Minimal Corner|A whisper-quiet timecode in the corner, with a hairline progress line beneath. "
         "Broadcast-style and lyric-safe.|Minimal|#f5f5f4|mood:elegant,energy:low,format:music,format:podcast",
         {"position|select|Position|Layout|\"bottom-right\"||||positions",
          "font|select|Font|Type|\"montserrat\"||||fonts", "size|slider|Size|Type|32.0|14.0|80.0|1.0|",
          "textColor|color|Text|Colors|\"#f5f5f4\"||||", "dimColor|color|Duration text|Colors|\"#a8a29e\"||||",
          "accent|color|Progress|Colors|\"#f59e0b\"||||", "showProgress|toggle|Show progress bar|Options|true||||",
          "showCentis|toggle|Centiseconds|Options|true||||"}},
        {3,
         "cinematic-bar|Cinematic Bar|A letterbox-style bar across the frame with spaced caps and a slim progress "
         "line. Trailer / streaming vibes.|Cinematic|#0a0608|mood:epic,energy:mid,format:music,format:podcast",
         {"edge|select|Edge|Layout|\"bottom\"||||top=Top,bottom=Bottom,",
          "height|slider|Bar height|Layout|96.0|40.0|220.0|1.0|", "barColor|color|Bar color|Colors|\"#0a0608\"||||",
          "textColor|color|Text|Colors|\"#fafaf9\"||||", "dimColor|color|Duration text|Colors|\"#a8a29e\"||||",
          "progressColor|color|Progress line|Colors|\"#f59e0b\"||||", "font|select|Font|Type|\"montserrat\"||||fonts",
          "size|slider|Font size|Type|32.0|14.0|80.0|1.0|", "tracking|slider|Letter spacing|Type|0.3|0.0|0.8|0.02|",
          "showProgress|toggle|Progress line|Options|true||||"}},
        {4,
         "beat-dots|Beat Dots|A row of step-sequencer dots — fills as the song plays, with the active dot pulsing on "
         "every beat.|Rhythm|#f59e0b|mood:playful,energy:high,format:music",
         {"position|select|Position|Layout|\"bottom-center\"||||positions",
          "count|slider|Dot count|Layout|16.0|4.0|48.0|1.0|", "dotSize|slider|Dot size|Layout|18.0|6.0|60.0|1.0|",
          "gap|slider|Gap|Layout|14.0|2.0|60.0|1.0|", "trackColor|color|Empty|Colors|\"#3f3f46\"||||",
          "fillColor|color|Filled|Colors|\"#f59e0b\"||||", "activeColor|color|Active|Colors|\"#fbbf24\"||||",
          "textColor|color|Text|Colors|\"#fafaf9\"||||", "font|select|Font|Type|\"montserrat\"||||fonts",
          "showText|toggle|Show timecode|Options|true||||", "pulse|slider|Beat pulse|Motion|0.5|0.0|1.0|0.05|"}},
        {5,
         "spectrum-bars|Spectrum Bars|Live spectrum analyzer — bass on the left, treble on the right, all pulsing on "
         "the beat.|Music|#f43f5e|mood:euphoric,energy:high,format:music",
         {"position|select|Position|Layout|\"bottom-center\"||||positions",
          "bars|slider|Bar count|Layout|28.0|6.0|80.0|1.0|", "width|slider|Width|Layout|540.0|200.0|1200.0|1.0|",
          "height|slider|Max height|Layout|140.0|40.0|320.0|1.0|", "gap|slider|Gap|Layout|4.0|0.0|20.0|1.0|",
          "textColor|color|Text|Colors|\"#fafaf9\"||||", "font|select|Font|Type|\"anton\"||||fonts",
          "lowColor|color|Bass|Colors|\"#f43f5e\"||||", "midColor|color|Mid|Colors|\"#f59e0b\"||||",
          "highColor|color|Treble|Colors|\"#22d3ee\"||||"}},
        {6,
         "waveform-scroll|Waveform Scroll|SoundCloud-style waveform strip — played portion lights up, unplayed sits in "
         "shadow.|Music|#fb923c|mood:warm,energy:mid,format:music,format:podcast",
         {"bars|slider|Bars|Layout|120.0|30.0|400.0|1.0|", "height|slider|Height|Layout|160.0|60.0|320.0|1.0|",
          "bottomPct|slider|Bottom %|Layout|6.0|0.0|50.0|0.5|",
          "paddingPct|slider|Side padding %|Layout|6.0|0.0|30.0|0.5|", "pastColor|color|Played|Colors|\"#fb923c\"||||",
          "futureColor|color|Unplayed|Colors|\"#52525b\"||||", "textColor|color|Text|Colors|\"#fafaf9\"||||",
          "font|select|Font|Type|\"montserrat\"||||fonts", "seed|slider|Shape seed|Layout|17.0|0.0|99.0|1.0|"}},
        {7,
         "flip-clock|Flip Clock|Split-flap departure-board digits with a horizontal seam — airport / train station "
         "vibe.|Retro|#fbbf24|mood:nostalgic,energy:mid,format:music,format:podcast,topic:retro",
         {"position|select|Position|Layout|\"bottom-center\"||||positions",
          "cardW|slider|Card width|Layout|80.0|30.0|200.0|1.0|", "cardH|slider|Card height|Layout|120.0|40.0|280.0|1.0|",
          "gap|slider|Gap|Layout|8.0|0.0|40.0|1.0|", "font|select|Font|Type|\"anton\"||||fonts",
          "cardColor|color|Card|Colors|\"#18181b\"||||", "textColor|color|Text|Colors|\"#fafaf9\"||||",
          "seamColor|color|Seam|Colors|\"#000000\"||||", "accentColor|color|Highlight|Colors|\"#fbbf24\"||||"}},
        {8,
         "nixie-tubes|Nixie Tubes|Warm orange nixie-tube digits glowing inside little glass cylinders. "
         "Steampunk-meets-clock-radio.|Retro|#fb923c|mood:nostalgic,energy:low,format:music,format:podcast,topic:retro",
         {"position|select|Position|Layout|\"bottom-center\"||||positions",
          "tubeW|slider|Tube width|Layout|84.0|30.0|200.0|1.0|", "tubeH|slider|Tube height|Layout|130.0|40.0|280.0|1.0|",
          "gap|slider|Gap|Layout|10.0|0.0|40.0|1.0|", "font|select|Font|Type|\"teko\"||||fonts",
          "glassColor|color|Glass|Colors|\"#1c1917\"||||", "glowColor|color|Glow|Colors|\"#fb923c\"||||",
          "digitColor|color|Digit|Colors|\"#fed7aa\"||||"}},
        {9,
         "seven-seg|Seven Segment|Authentic 7-segment LED clock — every off bar still dimly lit, just like a microwave "
         "display.|Retro|#ef4444|mood:gritty,energy:mid,format:music,format:podcast,topic:retro",
         {"position|select|Position|Layout|\"bottom-right\"||||positions",
          "size|slider|Digit size|Layout|90.0|20.0|240.0|1.0|", "gap|slider|Gap|Layout|14.0|0.0|40.0|1.0|",
          "onColor|color|On segment|Colors|\"#ef4444\"||||", "offAlpha|slider|Off dim|Colors|0.08|0.0|0.4|0.01|",
          "bgColor|color|Background|Colors|\"#1a0808\"||||", "padding|slider|Padding|Layout|28.0|0.0|120.0|1.0|"}},
        {10,
         "analog-watch|Analog Watch|Swiss-style analog watch — three hands sweep with the song, beat subdial at 6 "
         "o'clock.|Minimal|#d4d4d4|mood:elegant,energy:mid,format:music,format:podcast,topic:luxury",
         {"position|select|Position|Layout|\"bottom-right\"||||positions",
          "size|slider|Size|Layout|260.0|100.0|540.0|1.0|", "bezelColor|color|Bezel|Colors|\"#d4d4d4\"||||",
          "faceColor|color|Face|Colors|\"#fafaf9\"||||", "numeralColor|color|Numerals|Colors|\"#0a0a0a\"||||",
          "handColor|color|Hands|Colors|\"#0a0a0a\"||||", "secColor|color|Second|Colors|\"#dc2626\"||||",
          "font|select|Font|Type|\"anton\"||||fonts"}},
    };
    return m;
}

// Every field's default under its key, the way the editor receives it.
nlohmann::json defaults_of(const std::vector<std::string>& fields) {
    // A default-constructed json is null. Starting from an object makes an empty field list yield
    // {}, which does not compare equal to null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : fields) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Each pass cuts the text between start and the next bar. Whatever follows the last bar,
        // such as "fonts", is not stored; that does no harm, since only columns 0 and 4 are used
        // and both are closed by a bar. A default containing a bar itself would be cut in two.
        for (std::size_t bar; (bar = f.find('|', start)) != std::string::npos; start = bar + 1)
            parts.push_back(f.substr(start, bar - start));
        // Parsing restores the JSON type: quoted text becomes a string, true a boolean and 280.0 a
        // number. nlohmann compares integers and floats by value, so 280 and 280.0 count as equal.
        // Malformed text throws and fails the test.
        out[parts[0]] = nlohmann::json::parse(parts[4]);
    }
    return out;
}

TEST(TimeVisualStandaloneManifest, MetaSchemaAndDefaultsMatchTheTables) {
    const auto infos = component::list_time_visuals();
    // Eleven is "none" plus the ten visuals in the tables. The lower bound lets more visuals
    // follow them in the registry, and the ASSERT stops the test before a short list is indexed.
    ASSERT_GE(infos.size(), 11u);
    EXPECT_EQ(infos[0].meta.id, "none");
    for (const auto& m : manifests()) {
        // at() throws on a position outside the list instead of reading past its end.
        const auto& info = infos.at(m.position);
        // Adds the id found at this position to every failure below, so when entries have shifted,
        // the message names the visual that has taken the place.
        SCOPED_TRACE(info.meta.id);
        EXPECT_EQ(meta_row(info.meta), m.meta);
        // Vector equality covers the number and order of the fields as well as their text, so a
        // new, dropped or moved field is noticed.
        EXPECT_EQ(rows(info.schema), m.fields);
        // Equality of the whole object works both ways: a key missing from the default config
        // fails, and so does one that no field row declares.
        EXPECT_EQ(info.default_config, defaults_of(m.fields));
        EXPECT_FALSE(info.meta.preview_text.has_value());
    }
}

}  // namespace
