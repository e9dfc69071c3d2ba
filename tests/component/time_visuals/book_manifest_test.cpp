// Meta, schema and defaults of the ten book time visuals, against the pack's tables.
#include <gtest/gtest.h>

#include "pack_manifest.h"

namespace {

using namespace component::testing::tv::manifest;

// Holds the expected description of each book time visual as compact text and passes the whole
// list to expect_pack, which compares it with the pack. Every entry pairs one line of general
// facts, its fields divided by bars, with an ordered list of setting lines. Most setting lines
// come from the manifest helpers; this one builds the position setting for the visuals that offer
// their own choice of places instead of the common one. The shared strings below fill in what the
// entries have in common, so changing one changes the expectation for each entry that uses it.
std::string select(const std::string& def, const std::string& options) {
    // The default is wrapped in quotes because it is written as a JSON string. The four bars after
    // it leave three empty fields before the options. Options are "value=Label" pairs that each
    // end in a comma, the last one too: "top-center=Top center,bottom-center=Bottom center,". The
    // default has to be given as one of the values, not as a label.
    return "position|select|Position|Layout|\"" + def + "\"||||" + options;
}
// Used by nine of the ten entries. The hourglass entry writes out its own toggle, because it has
// the same key, showText, but the label "Show remaining". Changing the label here therefore leaves
// that entry as it is.
const std::string kShow = toggle("showText", "Show timecode");
// Goes in the middle of each entry's tag list, so it has no comma at either end: the mood tags
// before it end in one and the tags after it begin with one. Four entries add format:music
// directly behind it, so format:podcast must stay last here if the two formats are to remain side
// by side. Being a std::string, it also lets the literals around it be joined with +.
const std::string kTags = "energy:low,format:podcast";

// To add or change a visual, edit its entry here along with the pack. The first string holds, in
// order, the id, the name, the description, the group, a colour and the tags; neighbouring
// literals are joined by the compiler before the +, so a description split over two lines needs
// its space inside the quotes. Numeric settings give the default first and then the limits:
// size("Length", 360, 160, 720) starts at 360 and ranges from 160 to 720, and a slider adds its
// step at the end.
TEST(TimeVisualBookManifest, MetaSchemaAndDefaultsMatchTheTables) {
    expect_pack({
        {"tvbk-bookmark-ribbon|Bookmark Ribbon|A satin ribbon hangs from the top edge; its length tracks progress "
         "with a swallow-tail tail carrying the timecode.|Audiobook|#a83246|mood:elegant,mood:nostalgic," +
             kTags + ",topic:story",
         {select("top-right", "top-left=Top left,top-center=Top center,top-right=Top right,"),
          size("Length", 360, 160, 720), color("ribbonColor", "Ribbon", "#a83246"),
          color("edgeColor", "Edge", "#741f30"), color("textColor", "Text", "#fdf1d6"), font("oswald"), kShow}},
        {"tvbk-page-of|Page of|A page counter derived from progress over a configurable page count, set beside a "
         "thin open-book glyph and the timecode.|Audiobook|#c8a96a|mood:warm,mood:focused," +
             kTags + ",topic:story",
         {position("bottom-right"), size("Size", 200, 100, 460),
          slider("pages", "Total pages", "Layout", 320, 20, 1200, 1), color("inkColor", "Ink", "#3a2f25"),
          color("bookColor", "Book line", "#c8a96a"), color("textColor", "Text", "#5a4a38"), font("montserrat"),
          kShow}},
        {"tvbk-time-to-finish|Time To Finish|An understated remaining-time readout beside a small hourglass whose "
         "sand level drains as the chapter plays.|Audiobook|#b78b50|mood:calm,mood:nostalgic," +
             kTags + ",topic:story",
         {position("bottom-left"), size("Size", 180, 90, 420), color("glassColor", "Glass", "#7a6a52"),
          color("sandColor", "Sand", "#d9b878"), color("textColor", "Text", "#e7d9be"), font("oswald"),
          toggle("showText", "Show remaining")}},
        {"tvbk-chapter-ornament|Chapter Ornament|A centered ornamental divider of curled flourishes with a "
         "dot-counted chapter marker and the timecode below.|Audiobook|#cbb27e|mood:elegant,mood:nostalgic," +
             kTags + ",format:music,topic:story",
         {select("bottom-center", "top-center=Top center,bottom-center=Bottom center,"), size("Width", 460, 220, 820),
          slider("chapters", "Chapters", "Layout", 8, 2, 20, 1), color("lineColor", "Flourish", "#cbb27e"),
          color("dotColor", "Chapter dot", "#e7d4a4"), color("textColor", "Text", "#e7d9be"), font("montserrat"),
          kShow}},
        {"tvbk-reading-ribbon|Reading Ribbon|A horizontal double-rule rail with a sliding bookmark tab marking "
         "progress; the timecode sits inside the tab.|Audiobook|#9c6b3f|mood:warm,mood:calm," +
             kTags + ",topic:story",
         {position("bottom-center"), size("Width", 560, 240, 980), color("railColor", "Rail", "#7a5a3a"),
          color("tabColor", "Tab", "#9c6b3f"), color("textColor", "Text", "#fbeed6"), font("oswald"), kShow}},
        {"tvbk-candle-burn|Candle Burn|A candle that shortens as the chapter plays, its flame flickering gently on "
         "the beat, the timecode reading beside it.|Audiobook|#e8a14a|mood:warm,mood:dreamy," +
             kTags + ",format:music,topic:story",
         {position("bottom-left"), size("Size", 280, 120, 560), color("waxColor", "Wax", "#ecdfc4"),
          color("flameColor", "Flame", "#e8a14a"), color("textColor", "Text", "#e7d9be"), font("oswald"), kShow}},
        {"tvbk-ink-line|Ink Line|A quill-drawn progress line with a faint hand-drawn waver and a glistening ink-pool "
         "head, the timecode floating above.|Audiobook|#27384f|mood:elegant,mood:focused," +
             kTags + ",topic:story",
         {position("bottom-center"), size("Width", 540, 240, 960), color("inkColor", "Ink", "#27384f"),
          color("guideColor", "Guide", "#9aa7b4"), color("textColor", "Text", "#2a3a4e"), font("montserrat"), kShow}},
        {"tvbk-spine-fill|Spine Fill|A vertical book-spine rail at the frame edge that fills top-down with progress, "
         "banded by chapter ticks beside a clock.|Audiobook|#6b3b2e|mood:warm,mood:focused," +
             kTags + ",topic:story",
         {select("bottom-left",
                 "bottom-left=Left,top-left=Left (top label),bottom-right=Right,top-right=Right (top label),"),
          size("Height", 420, 200, 820), slider("chapters", "Chapters", "Layout", 7, 2, 16, 1),
          color("spineColor", "Spine", "#3a241c"), color("fillColor", "Fill", "#6b3b2e"),
          color("textColor", "Text", "#e7d9be"), font("oswald"), kShow}},
        {"tvbk-quill-arc|Quill Arc|An elegant arc swept by progress, drawn as a feather-tapered set of three strokes "
         "with the timecode set at the arc's leading end.|Audiobook|#7c5a86|mood:elegant,mood:dreamy," +
             kTags + ",format:music,topic:story",
         {position("bottom-right"), size("Size", 280, 140, 560), color("quillColor", "Quill", "#7c5a86"),
          color("trackColor", "Track", "#4a3a52"), color("textColor", "Text", "#ecdcf2"), font("oswald"), kShow}},
        {"tvbk-pocket-watch|Pocket Watch|A small vintage watch face with a fine minute ring, a single hand sweeping "
         "whole-song progress and a beat-ticking second dot, timecode below.|Audiobook|#b89b5e|mood:nostalgic,"
         "mood:elegant," +
             kTags + ",format:music,topic:story",
         {position("bottom-right"), size("Size", 220, 110, 480), color("caseColor", "Case", "#b89b5e"),
          color("faceColor", "Face", "#f3ead0"), color("handColor", "Hand", "#3a2f22"),
          color("textColor", "Text", "#4a3d2a"), font("oswald"), kShow}},
    });
}

}  // namespace
