// The scene: a display list of drawing commands that components record and a
// backend replays (cairo for pixels; tests read `commands()` directly: exact
// commands with exact numbers).
//
// A command with a non-finite number or a singular transform is recorded as
// given; the cairo replay skips it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "scene/geometry.h"
#include "scene/paint.h"

namespace scene {

// A font file held elsewhere (the embedded fonts live for the whole process)
// and a face within it. `id` identifies the bytes and face for caches: two
// fonts with the same id must have the same bytes and index.
struct Font {
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t index = 0;
    uint64_t id = 0;

    // A font over `size` bytes at `data` that must outlive every use; the id
    // is derived from the address, size and index.
    static Font from_memory(const uint8_t* data, size_t size, uint32_t index = 0);
    bool operator==(const Font&) const = default;
};

// A glyph index placed at (x, y): its origin on the baseline, in run coordinates.
struct Glyph {
    uint32_t id = 0;
    float x = 0, y = 0;
    bool operator==(const Glyph&) const = default;
};

// Glyphs of one font at one size, filled with the non-zero rule.
// A glyph's outline (font units scaled to `font_size`, y down) is placed by
// transform * translate(glyph.x, glyph.y) * glyph_transform.
struct GlyphRun {
    Font font;
    float font_size = 16;
    // Normalised variation coordinates, one per axis in the font's axis order,
    // -1..1 (empty for a static font or the default instance).
    std::vector<float> normalized_coords;
    Affine transform;
    std::optional<Affine> glyph_transform;
    Brush brush = Color::black();
    float brush_alpha = 1;
    bool hint = false;
    std::vector<Glyph> glyphs;
    bool operator==(const GlyphRun&) const = default;
};

// Tightly packed RGBA8 pixels, not premultiplied, rows top to bottom. The
// buffer is shared and never changes once published; equality is identity.
struct Image {
    std::shared_ptr<const std::vector<uint8_t>> rgba;
    uint32_t width = 0, height = 0;
    bool operator==(const Image&) const = default;
};

// ---- Commands -------------------------------------------------------------
// `brush_transform`, when present, maps brush space into shape space: the brush
// is drawn under transform * brush_transform.

struct Fill {
    FillRule rule = FillRule::NonZero;
    Affine transform;
    Brush brush;
    std::optional<Affine> brush_transform;
    Shape shape;
    bool operator==(const Fill&) const = default;
};

struct StrokeCmd {
    Stroke style;
    Affine transform;
    Brush brush;
    std::optional<Affine> brush_transform;
    Shape shape;
    bool operator==(const StrokeCmd&) const = default;
};

// Starts a layer: what follows until the matching PopLayer is drawn into it,
// clipped to `clip` under `transform` (the transform applies to the clip only),
// then composited onto what lies beneath with `blend` at opacity `alpha`.
struct PushLayer {
    BlendMode blend;
    float alpha = 1;
    Affine transform;
    Shape clip;
    bool operator==(const PushLayer&) const = default;
};

struct PopLayer {
    bool operator==(const PopLayer&) const = default;
};

struct DrawGlyphs {
    GlyphRun run;
    bool operator==(const DrawGlyphs&) const = default;
};

// A rounded rectangle blurred by a Gaussian of deviation `std_dev`, filled
// with a solid colour; a deviation of 0 or less draws it sharp.
struct BlurredRoundedRect {
    Affine transform;
    Rect rect;
    Color color;
    double radius = 0;
    double std_dev = 0;
    bool operator==(const BlurredRoundedRect&) const = default;
};

// An image with its top-left pixel corner at (0, 0), one unit per pixel,
// placed by `transform`, at opacity `alpha`.
struct DrawImage {
    Image image;
    Affine transform;
    float alpha = 1;
    bool operator==(const DrawImage&) const = default;
};

using Command = std::variant<Fill, StrokeCmd, PushLayer, PopLayer, DrawGlyphs, BlurredRoundedRect, DrawImage>;

class Scene {
public:
    void fill(FillRule rule, const Affine& transform, const Brush& brush, const std::optional<Affine>& brush_transform,
              const Shape& shape);
    void stroke(const Stroke& style, const Affine& transform, const Brush& brush,
                const std::optional<Affine>& brush_transform, const Shape& shape);
    void push_layer(BlendMode blend, float alpha, const Affine& transform, const Shape& clip);
    void pop_layer();
    void draw_glyphs(GlyphRun run);
    void draw_blurred_rounded_rect(const Affine& transform, const Rect& rect, const Color& color, double radius,
                                   double std_dev);
    void draw_image(const Image& image, const Affine& transform, float alpha = 1);
    // Appends the commands of `other`, each placed under `transform` (composed
    // into the command's own transform). Appending a scene to itself is allowed.
    void append(const Scene& other, const std::optional<Affine>& transform = std::nullopt);
    // Drops every command.
    void reset();

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    size_t size() const { return commands_.size(); }
    bool operator==(const Scene&) const = default;

private:
    std::vector<Command> commands_;
};

}  // namespace scene
