// The preview's project signature: SipHash-1-3 with two zero keys over the
// compact project JSON, its length (u64 little-endian) hashed first.
#pragma once

#include <cstdint>
#include <span>

#include "model/project.h"

namespace app {

// SipHash-1-3 of `bytes` keyed with (k0, k1).
std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

std::uint64_t project_sig(const model::Project& project);

}  // namespace app
