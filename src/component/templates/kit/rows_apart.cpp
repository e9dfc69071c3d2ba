/*
 * Lays a block out again at growing line heights until the caller's measure finds no shortfall,
 * the room runs out or the rounds are spent.
 */
#include "component/templates/kit/rows_apart.h"

#include <cmath>

#include "util/numeric.h"

namespace component::templates::kit {

namespace {

constexpr int kApartRounds = 3;

}  // namespace

float rows_set_apart(float line_height, const std::function<LineBlock(float)>& block_at,
                     const std::function<double(const LineBlock&)>& short_by, double room) {
    for (int round = 0; round < kApartRounds; ++round) {
        const LineBlock block = block_at(line_height);
        const double short_of = short_by(block);
        if (!(short_of > 0) || !(block.size > 0)) break;
        const double pitch = row_mid(block, 1) - row_mid(block, 0);
        // Starting from the wider of height and actual pitch matters: at height 1.2, rows 1.5 ems
        // apart and short by 0.2 go to 1.7.
        const auto apart = static_cast<float>(num::max<double>(line_height, pitch / block.size) + short_of);
        if (std::isfinite(room) && block_at(apart).height > room) break;
        line_height = apart;
    }
    return line_height;
}

}  // namespace component::templates::kit
