#include "scene/push_blend.h"

#include "util/numeric.h"

namespace scene {

void push_blend(Scene& scene, Mix mix, float opacity, double width, double height) {
    // At least 0 first (a NaN opacity becomes 0), then at most 1.
    const float alpha = num::min(num::max(opacity, 0.0f), 1.0f);
    scene.push_layer(BlendMode(mix, Compose::SrcOver), alpha, Affine::identity(), Rect{0, 0, width, height});
}

}  // namespace scene
