// The project record and its one JSON form: the same text is stored in the
// project library (compact), passed over IPC (compact) and printed by the
// command line (indented).
//
// Writing never fails: keys in declaration order, none written as null, floats
// in their shortest round-trip text. Reading accepts an object (or an array of
// the values in key order) with the JSON reader's messages; from text each
// message ends with " at line {} column {}".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "json/writer.h"
#include "model/records.h"
#include "model/uid.h"
#include "util/result.h"

namespace model {

// Longest display time in seconds of a line of each kind; holds only the
// kinds it was given.
using MaxSecondsByKind = std::map<LineKind, float>;

// "none": the default time visual.
std::string default_time_visual_id();
// section 6, verse 5, chorus 4, adlib 5.
MaxSecondsByKind default_max_seconds_by_kind();

struct Project {
    // Member defaults are the values an absent key reads as; required keys
    // start empty or zero.
    std::uint32_t version = 2;
    std::string id;
    std::string title;
    std::optional<AudioMeta> audio;
    std::uint32_t fps = 0;
    float bpm = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string template_id;
    nlohmann::json template_config;  // any JSON value; null when absent
    std::string background_id;
    nlohmann::json background_config;
    std::string time_visual_id = default_time_visual_id();
    nlohmann::json time_visual_config;
    std::optional<BackgroundVideoMeta> background_video;
    nlohmann::json background_video_config;
    std::optional<AudioMeta> background_sound;
    double background_sound_volume = 0.5;
    bool background_sound_loop = true;
    std::vector<LyricLine> lines;
    MaxSecondsByKind max_seconds_by_kind = default_max_seconds_by_kind();
    std::int64_t created_at = 0;  // Unix ms of the first save; 0 until saved
    std::int64_t updated_at = 0;  // Unix ms of the last save

    // A new project with the given id: "Untitled", 30 fps, 120 bpm,
    // 1920x1080, "letter-dance" on "ember-glow" with time visual "none",
    // empty objects as configurations, no lines.
    static Project empty(std::string id);

    // A deep copy (the record owns all it holds).
    Project clone() const { return *this; }

    // The JSON form; compact has no whitespace at all.
    std::string serialize(json::Layout layout = json::Layout::Compact) const;
    void write(json::Writer& w) const;

    // From JSON text (errors carry the place where reading stopped).
    static util::Result<Project> deserialize(std::string_view text);
    // From a JSON value, borrowed or owned (same messages, without a place).
    static util::Result<Project> deserialize_value(const nlohmann::json& value);
    static util::Result<Project> deserialize_value(nlohmann::json&& value);

    bool operator==(const Project&) const = default;
};

// Writers of the inner records, also used on their own (IPC results, the
// command line's output).
void write(json::Writer& w, const LyricLine& line);
void write(json::Writer& w, const AudioMeta& audio);
void write(json::Writer& w, const BackgroundVideoMeta& video);
void write_lines(json::Writer& w, const std::vector<LyricLine>& lines);
std::string serialize_lines(const std::vector<LyricLine>& lines, json::Layout layout = json::Layout::Compact);
std::string serialize(const AudioMeta& audio, json::Layout layout = json::Layout::Compact);
std::string serialize(const BackgroundVideoMeta& video, json::Layout layout = json::Layout::Compact);

// Readers of the inner records, by the same rules as the project's.
util::Result<std::vector<LyricLine>> deserialize_lines(std::string_view text);
util::Result<std::vector<LyricLine>> deserialize_lines_value(const nlohmann::json& value);
util::Result<LyricLine> deserialize_line(std::string_view text);
util::Result<LyricLine> deserialize_line_value(const nlohmann::json& value);
util::Result<AudioMeta> deserialize_audio_meta(std::string_view text);
util::Result<AudioMeta> deserialize_audio_meta_value(const nlohmann::json& value);
util::Result<BackgroundVideoMeta> deserialize_background_video_meta(std::string_view text);
util::Result<BackgroundVideoMeta> deserialize_background_video_meta_value(const nlohmann::json& value);

}  // namespace model
