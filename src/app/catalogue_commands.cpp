// What the page can choose from: components, backdrop settings and fonts.
#include "app/handlers.h"
#include "app/json_text.h"
#include "backdrop/config.h"
#include "component/info.h"
#include "component/registry.h"
#include "text/font_table.h"

namespace app::handlers {
namespace {

// Each info is already JSON text when it reaches json_list, so the items are joined and not
// escaped again. They keep the registry's order.
std::string info_list(const std::vector<component::ComponentInfo>& infos) {
    std::vector<std::string> items;
    items.reserve(infos.size());
    for (const auto& info : infos) items.push_back(component::to_json_text(info));
    return json_list(items);
}

}  // namespace

Reply list_templates(Ctx&, const Args&) { return info_list(component::list_templates()); }
Reply list_backgrounds(Ctx&, const Args&) { return info_list(component::list_backgrounds()); }
Reply list_time_visuals(Ctx&, const Args&) { return info_list(component::list_time_visuals()); }

Reply backdrop_schema(Ctx&, const Args&) {
    auto schema = backdrop::schema();
    // The defaults must be taken before `schema` is moved into the info below.
    auto defaults = schema.default_config();
    // Wrapping the settings as a ComponentInfo gives the page the same JSON shape as an entry of
    // the component lists, but as a single object and not a list.
    component::ComponentInfo info{
        component::ComponentMeta::create("background-video", "Video backdrop", "A looped user video behind the lyrics."),
        std::move(schema), std::move(defaults)};
    return component::to_json_text(info);
}

// Builds an array with one object per font in table order, {"value": key, "label": family}: the
// page shows the family and can send back the key.
Reply font_options(Ctx&, const Args&) {
    json::Writer w;
    w.begin_array();
    for (const auto& f : text::kFontTable) {
        w.begin_object();
        w.key("value");
        w.string(f.key);
        w.key("label");
        w.string(f.family);
        w.end_object();
    }
    w.end_array();
    return w.take();
}

}  // namespace app::handlers
