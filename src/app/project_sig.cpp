/*
 * Turns a project into a 64-bit number that changes when its serialized JSON does. The JSON is
 * copied behind an 8-byte length into one buffer, which the hash absorbs eight bytes at a time
 * into four state words before mixing them down to one result.
 */
#include "app/project_sig.h"

#include <bit>
#include <vector>

namespace app {
namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }
};

// Assembling the value by shifts gives the same result on any host byte order and needs no
// alignment. n must be at most 8; with n = 0 nothing is read and the result is 0.
std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

}  // namespace

std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) {
    SipState s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
               k1 ^ 0x7465646279746573ull};
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const auto m = load_le(bytes.data() + i, 8);
        s.v3 ^= m;
        s.round();
        s.v0 ^= m;
    }
    // This word is absorbed even when no bytes are left over: the length modulo 256 sits in the
    // top byte, the tail below it. For n = 11 the loop takes 8 bytes, and the top byte is 11 over
    // the 3 remaining ones.
    const std::uint64_t last = (std::uint64_t(n & 0xff) << 56) | load_le(bytes.data() + i, n - i);
    s.v3 ^= last;
    s.round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t project_sig(const model::Project& project) {
    const std::string json = project.serialize();
    std::vector<std::uint8_t> msg(8 + json.size());
    const std::uint64_t len = json.size();
    for (int b = 0; b < 8; ++b) msg[b] = static_cast<std::uint8_t>(len >> (8 * b));
    std::copy(json.begin(), json.end(), msg.begin() + 8);
    return siphash13(msg);
}

}  // namespace app
