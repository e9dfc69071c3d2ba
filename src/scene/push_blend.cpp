#include "component/push_blend.h"

#include "util/numeric.h"

namespace component::util {

void push_blend(scene::Scene& scene, scene::Mix mix, float opacity, double width, double height) {
    // At least 0 first (a NaN opacity becomes 0), then at most 1.
    const float alpha = num::min(num::max(opacity, 0.0f), 1.0f);
    scene.push_layer(scene::BlendMode(mix, scene::Compose::SrcOver), alpha, scene::Affine::identity(),
                     scene::Rect{0, 0, width, height});
}

}  // namespace component::util
