// Writing the project and its records: every key in declaration order, none
// as null, floats in their shortest round-trip text.
#include <string_view>

#include "model/project.h"

namespace model {
namespace {

// Writes exactly one value in either case, so a key written just before the call is never left
// without one.
template <class T, class F>
void optional_value(json::Writer& w, const std::optional<T>& v, F&& write_value) {
    if (v) write_value(*v);
    else w.null();
}

// The unqualified write(w, record) is looked up through the argument types when the template is
// instantiated, so it reaches the overloads defined further down for whichever record is passed.
template <class T>
std::string to_text(const T& record, json::Layout layout) {
    json::Writer w(layout);
    write(w, record);
    return w.take();
}

}  // namespace

// An untimed chorus line ends in "kind":"chorus","startSec":null,"endSec":null. A start of zero is
// still written as a number, because only the optional's presence is tested, not its value.
void write(json::Writer& w, const LyricLine& line) {
    w.begin_object();
    w.key("id");
    w.string(line.id);
    w.key("text");
    w.string(line.text);
    w.key("kind");
    w.string(json_name(line.kind));
    w.key("startSec");
    optional_value(w, line.start_sec, [&](double v) { w.f64(v); });
    w.key("endSec");
    optional_value(w, line.end_sec, [&](double v) { w.f64(v); });
    w.end_object();
}

void write(json::Writer& w, const AudioMeta& audio) {
    w.begin_object();
    w.key("name");
    w.string(audio.name);
    w.key("assetId");
    w.string(audio.asset_id);
    w.key("durationSec");
    w.f64(audio.duration_sec);
    w.end_object();
}

void write(json::Writer& w, const BackgroundVideoMeta& video) {
    w.begin_object();
    w.key("name");
    w.string(video.name);
    w.key("assetId");
    w.string(video.asset_id);
    w.key("durationSec");
    w.f64(video.duration_sec);
    w.key("width");
    w.uinteger(video.width);
    w.key("height");
    w.uinteger(video.height);
    w.key("kind");
    w.string(json_name(video.kind));
    w.end_object();
}

// An empty vector gives an empty array. Project::write and serialize_lines both go through here,
// so lines have the same form on their own as within a project.
void write_lines(json::Writer& w, const std::vector<LyricLine>& lines) {
    w.begin_array();
    for (const auto& line : lines) write(w, line);
    w.end_array();
}

std::string serialize_lines(const std::vector<LyricLine>& lines, json::Layout layout) {
    json::Writer w(layout);
    write_lines(w, lines);
    return w.take();
}

std::string serialize(const AudioMeta& audio, json::Layout layout) { return to_text(audio, layout); }
std::string serialize(const BackgroundVideoMeta& video, json::Layout layout) { return to_text(video, layout); }

// Puts the project as one object into the caller's writer and leaves taking the text to the
// caller. The member's name hides the free write functions in here, so the record overloads have
// to be called as model::write.
void Project::write(json::Writer& w) const {
    auto audio_meta = [&](const std::optional<AudioMeta>& a) {
        optional_value(w, a, [&](const AudioMeta& v) { model::write(w, v); });
    };
    w.begin_object();
    w.key("version");
    w.uinteger(version);
    w.key("id");
    w.string(id);
    w.key("title");
    w.string(title);
    w.key("audio");
    audio_meta(audio);
    w.key("fps");
    w.uinteger(fps);
    w.key("bpm");
    // Written at single precision: 0.1f widened to double would need 0.10000000149011612 to
    // round-trip, while as a float 0.1 is enough.
    w.f32(bpm);
    w.key("width");
    w.uinteger(width);
    w.key("height");
    w.uinteger(height);
    w.key("templateId");
    w.string(template_id);
    w.key("templateConfig");
    w.value(template_config);
    w.key("backgroundId");
    w.string(background_id);
    w.key("backgroundConfig");
    w.value(background_config);
    w.key("timeVisualId");
    w.string(time_visual_id);
    w.key("timeVisualConfig");
    w.value(time_visual_config);
    w.key("backgroundVideo");
    optional_value(w, background_video, [&](const BackgroundVideoMeta& v) { model::write(w, v); });
    w.key("backgroundVideoConfig");
    w.value(background_video_config);
    w.key("backgroundSound");
    audio_meta(background_sound);
    w.key("backgroundSoundVolume");
    w.f64(background_sound_volume);
    w.key("backgroundSoundLoop");
    w.boolean(background_sound_loop);
    w.key("lines");
    write_lines(w, lines);
    w.key("maxSecondsByKind");
    // An object keyed by each kind's JSON name, such as "chorus", not by its number. With no
    // entries it is still written, as an empty object.
    w.begin_object();
    for (const auto& [kind, seconds] : max_seconds_by_kind) {
        w.key(json_name(kind));
        w.f32(seconds);
    }
    w.end_object();
    w.key("createdAt");
    w.integer(created_at);
    w.key("updatedAt");
    w.integer(updated_at);
    w.end_object();
}

std::string Project::serialize(json::Layout layout) const {
    json::Writer w(layout);
    write(w);
    return w.take();
}

}  // namespace model
