// Temporary: the record reader lands in the next commit.
#include "model/project.h"

namespace model {
namespace {
util::Error pending() { return util::Error("project reading not available yet"); }
}  // namespace

util::Result<Project> Project::deserialize(std::string_view) { return util::fail(pending()); }
util::Result<Project> Project::deserialize_value(const nlohmann::json&) { return util::fail(pending()); }
util::Result<Project> Project::deserialize_value(nlohmann::json&&) { return util::fail(pending()); }
util::Result<std::vector<LyricLine>> deserialize_lines(std::string_view) { return util::fail(pending()); }
util::Result<std::vector<LyricLine>> deserialize_lines_value(const nlohmann::json&) { return util::fail(pending()); }
util::Result<LyricLine> deserialize_line(std::string_view) { return util::fail(pending()); }
util::Result<LyricLine> deserialize_line_value(const nlohmann::json&) { return util::fail(pending()); }
util::Result<AudioMeta> deserialize_audio_meta(std::string_view) { return util::fail(pending()); }
util::Result<AudioMeta> deserialize_audio_meta_value(const nlohmann::json&) { return util::fail(pending()); }
util::Result<BackgroundVideoMeta> deserialize_background_video_meta(std::string_view) { return util::fail(pending()); }
util::Result<BackgroundVideoMeta> deserialize_background_video_meta_value(const nlohmann::json&) {
    return util::fail(pending());
}

}  // namespace model
