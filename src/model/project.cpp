/*
 * Supplies the values a new project starts from; fields that Project::empty does not set, such as
 * the sound volume of 0.5, keep their member defaults.
 */
#include "model/project.h"

namespace model {

std::string default_time_visual_id() { return "none"; }

MaxSecondsByKind default_max_seconds_by_kind() {
    return {{LineKind::Section, 6.0f}, {LineKind::Verse, 5.0f}, {LineKind::Chorus, 4.0f}, {LineKind::Adlib, 5.0f}};
}

Project Project::empty(std::string id) {
    Project p;
    p.id = std::move(id);
    p.title = "Untitled";
    p.fps = 30;
    p.bpm = 120.0f;
    p.width = 1920;
    p.height = 1080;
    p.template_id = "letter-dance";
    // An empty object, whereas a project read without this key holds null here.
    p.template_config = nlohmann::json::object();
    p.background_id = "ember-glow";
    p.background_config = nlohmann::json::object();
    p.time_visual_config = nlohmann::json::object();
    p.background_video_config = nlohmann::json::object();
    return p;
}

}  // namespace model
