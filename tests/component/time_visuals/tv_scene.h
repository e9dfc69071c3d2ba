// Reading a time visual's recorded scene in tests: draw one frame, pick out
// commands by kind, and describe schemas and metas as comparable text rows.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "../contexts.h"
#include "component/component.h"
#include "component/info.h"
#include "scene/scene.h"
#include "text/font_ctx.h"

namespace component::testing::tv {

// The component's defaults with `overrides` merged over them (not resolved,
// so a test can hand in what resolution would have removed).
inline nlohmann::json config(const TimeVisual& c, const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json cfg = c.schema().default_config();
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.value().is_null()) {
            cfg.erase(it.key());
        } else {
            cfg[it.key()] = it.value();
        }
    }
    return cfg;
}

struct Frame {
    double t = 0, duration = 10, progress = 0;
    std::uint32_t width = 1920, height = 1080, frame = 0, fps = 30;
    float fpb = 15;
};

inline scene::Scene draw(const TimeVisual& c, const nlohmann::json& cfg, text::FontCtx& fonts, const Frame& f) {
    scene::Scene s;
    const DrawCtx ctx{cfg, fonts, f.t, f.duration, f.progress, f.width, f.height, f.frame, f.fps, f.fpb};
    c.draw(s, ctx);
    return s;
}

template <class T>
std::vector<T> all(const scene::Scene& s) {
    std::vector<T> out;
    for (const auto& c : s.commands())
        if (const auto* v = std::get_if<T>(&c)) out.push_back(*v);
    return out;
}

inline std::vector<scene::Fill> fills(const scene::Scene& s) { return all<scene::Fill>(s); }
inline std::vector<scene::StrokeCmd> strokes(const scene::Scene& s) { return all<scene::StrokeCmd>(s); }
inline std::vector<scene::DrawGlyphs> glyphs(const scene::Scene& s) { return all<scene::DrawGlyphs>(s); }
inline std::size_t layers(const scene::Scene& s) { return all<scene::PushLayer>(s).size(); }

template <class Shape, class Cmd>
Shape shape(const Cmd& c) {
    return std::get<Shape>(c.shape);
}

inline scene::Color solid(const scene::Brush& b) { return std::get<scene::Color>(b); }

// The glyph ids of a run, to compare a drawn text with a layout of a known text.
inline std::vector<std::uint32_t> ids(const scene::GlyphRun& run) {
    std::vector<std::uint32_t> out;
    for (const auto& g : run.glyphs) out.push_back(g.id);
    return out;
}
inline std::vector<std::uint32_t> ids(const text::Layout& layout) {
    std::vector<std::uint32_t> out;
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs)
            for (const auto& g : run.glyphs) out.push_back(g.id);
    return out;
}

inline std::string number_text(const nlohmann::json& v) { return v.is_null() ? "" : v.dump(); }

// A field as "key|control|label|group|default|min|max|step|options"; the
// standard font and position lists show as "fonts" and "positions".
inline std::string row(const ::schema::Field& f) {
    std::string options;
    if (f.options) {
        std::string list;
        for (const auto& o : *f.options) list += o.value + "=" + o.label + ",";
        if (list == "anton=Anton,bebas=Bebas Neue,oswald=Oswald,archivo=Archivo Black,teko=Teko,montserrat=Montserrat,"
                    "poppins=Poppins,pacifico=Pacifico,")
            list = "fonts";
        if (list == "bottom-left=Bottom left,bottom-right=Bottom right,bottom-center=Bottom center,top-left=Top left,"
                    "top-right=Top right,top-center=Top center,")
            list = "positions";
        options = list;
    }
    const auto n = [](const std::optional<double>& v) { return v ? nlohmann::json(*v).dump() : std::string(); };
    return f.key + "|" + std::string(::schema::control_name(f.control)) + "|" + f.label + "|" + f.group.value_or("") +
           "|" + f.default_value.dump() + "|" + n(f.min) + "|" + n(f.max) + "|" + n(f.step) + "|" + options;
}

inline std::vector<std::string> rows(const ::schema::ConfigSchema& s) {
    std::vector<std::string> out;
    for (const auto& f : s.fields) out.push_back(row(f));
    return out;
}

inline std::string meta_row(const ComponentMeta& m) {
    std::string tags;
    for (const auto& t : m.tags) tags += (tags.empty() ? "" : ",") + t;
    return m.id + "|" + m.name + "|" + m.description + "|" + m.category.value_or("-") + "|" + m.accent.value_or("-") +
           "|" + tags;
}

}  // namespace component::testing::tv
