#include "util/numeric.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace num {
namespace {

template <class F>
std::string shortest_impl(F x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x);
    return std::string(buf.data(), res.ptr);
}

}  // namespace

std::string shortest(float x) { return shortest_impl(x); }
std::string shortest(double x) { return shortest_impl(x); }

std::string fixed(double x, int decimals) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    // Print the exact binary value with plenty of digits, then round the
    // decimal string half away from zero at the wanted place. printf itself
    // rounds half to even on exact ties, which is not what we want.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, std::fabs(x));
    std::string s(buf);
    const auto dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, decimals);
    const bool round_up = s[dot + 1 + decimals] >= '5';
    if (round_up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    const std::size_t int_len = digits.size() - decimals;
    std::string out = digits.substr(0, int_len);
    if (decimals > 0) out += "." + digits.substr(int_len);
    if (std::signbit(x)) out.insert(out.begin(), '-');
    return out;
}

}  // namespace num
