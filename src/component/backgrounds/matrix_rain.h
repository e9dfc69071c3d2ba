// Matrix rain: falling columns of hexadecimal glyphs that replay their fall
// once per tempo period.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::matrix_rain {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::matrix_rain
