/*
 * Records drawing calls as values in one list, kept in call order because a pop closes the layer
 * opened by an earlier push. Arguments are stored by value, so a caller can reuse its brushes and
 * shapes straight away. Numbers are not checked here, and only glyph runs can be left out.
 * Appending copies another scene's list and rewrites the transforms in the copy.
 */
#include "scene/scene.h"

#include <functional>
#include <utility>

#include "scene/glyph_cull.h"

namespace scene {

Font Font::from_memory(const uint8_t* data, size_t size, uint32_t index) {
    // Mix address, length and face index; the bytes never move while in use.
    uint64_t h = reinterpret_cast<uintptr_t>(data);
    h ^= (static_cast<uint64_t>(size) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    // For one buffer and size this step is one-to-one in the index, so two faces of a file cannot
    // share an id.
    h ^= (static_cast<uint64_t>(index) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    return {data, size, index, h};
}

void Scene::fill(FillRule rule, const Affine& transform, const Brush& brush,
                 const std::optional<Affine>& brush_transform, const Shape& shape) {
    commands_.emplace_back(Fill{rule, transform, brush, brush_transform, shape});
}

void Scene::stroke(const Stroke& style, const Affine& transform, const Brush& brush,
                   const std::optional<Affine>& brush_transform, const Shape& shape) {
    commands_.emplace_back(StrokeCmd{style, transform, brush, brush_transform, shape});
}

void Scene::push_layer(BlendMode blend, float alpha, const Affine& transform, const Shape& clip) {
    commands_.emplace_back(PushLayer{blend, alpha, transform, clip});
}

void Scene::pop_layer() { commands_.emplace_back(PopLayer{}); }

void Scene::draw_glyphs(GlyphRun run) {
    // The run is tested against the scene as it stands before the run is added; a culled run
    // leaves no command, so size() may not grow.
    if (detail::culled(*this, run)) return;
    commands_.emplace_back(DrawGlyphs{std::move(run)});
}

void Scene::draw_blurred_rounded_rect(const Affine& transform, const Rect& rect, const Color& color, double radius,
                                      double std_dev) {
    commands_.emplace_back(BlurredRoundedRect{transform, rect, color, radius, std_dev});
}

void Scene::draw_image(const Image& image, const Affine& transform, float alpha) {
    commands_.emplace_back(DrawImage{image, transform, alpha});
}

namespace {

// Places a command under `t`: t is composed outside the command's own transform.
struct PlaceUnder {
    const Affine& t;
    // Only the outer transform changes: brush_transform maps into shape space, so the brush
    // follows the shape by itself.
    void operator()(Fill& c) const { c.transform = t * c.transform; }
    void operator()(StrokeCmd& c) const { c.transform = t * c.transform; }
    void operator()(PushLayer& c) const { c.transform = t * c.transform; }
    void operator()(PopLayer&) const {}
    void operator()(DrawGlyphs& c) const { c.run.transform = t * c.run.transform; }
    void operator()(BlurredRoundedRect& c) const { c.transform = t * c.transform; }
    void operator()(DrawImage& c) const { c.transform = t * c.transform; }
};

}  // namespace

void Scene::append(const Scene& other, const std::optional<Affine>& transform) {
    // Copy first: `other` may be this scene.
    std::vector<Command> added = other.commands_;
    if (transform) {
        for (Command& c : added) std::visit(PlaceUnder{*transform}, c);
    }
    // The commands go straight into the list, not through draw_glyphs, so glyph runs are not
    // tested for culling again under their new transform.
    commands_.insert(commands_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void Scene::reset() { commands_.clear(); }

}  // namespace scene
