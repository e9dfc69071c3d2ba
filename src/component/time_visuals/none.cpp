/*
 * Supplies a single entry with an empty settings list and a draw function that leaves the scene
 * untouched, so the entry still holds something callable.
 */
#include "component/time_visuals/none.h"

namespace component::time_visuals::none {

namespace {

constexpr std::string_view kTags[] = {"mood:calm", "energy:low", "format:music", "format:podcast"};

// No settings and nothing drawn.
void draw_none(scene::Scene&, const DrawCtx&) {}

constexpr TimeVisualMember kMembers[] = {{{"none", "None", "No time overlay.", "Minimal", "", kTags}, {}, draw_none}};

}  // namespace

std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::none
