#include "lyrics/keep_times.h"

#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "util/numeric.h"

namespace lyrics {

namespace {

using Keys = std::span<const std::size_t>;
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Each line as a number that is equal for equal texts of the same role, so
// the diff compares numbers instead of texts.
std::pair<std::vector<std::size_t>, std::vector<std::size_t>> line_keys(const std::vector<model::LyricLine>& a,
                                                                        const std::vector<model::LyricLine>& b) {
    std::unordered_map<std::string, std::size_t> ids;
    const auto key = [&](const model::LyricLine& l) {
        std::string k = (model::is_section(l.kind) ? "s:" : "l:") + l.text;
        return ids.try_emplace(std::move(k), ids.size()).first->second;
    };
    std::vector<std::size_t> ka, kb;
    ka.reserve(a.size());
    kb.reserve(b.size());
    for (const auto& l : a) ka.push_back(key(l));
    for (const auto& l : b) kb.push_back(key(l));
    return {std::move(ka), std::move(kb)};
}

// The length of the longest common subsequence of `a` with every prefix of
// `b` (forward) or every suffix of `b` (backward, a read from its end too):
// one row of the classic table, in memory linear in `b`.
std::vector<std::size_t> lcs_row(Keys a, Keys b, bool backward) {
    std::vector<std::size_t> prev(b.size() + 1, 0), cur(b.size() + 1, 0);
    const auto at = [backward](Keys s, std::size_t i) { return backward ? s[s.size() - 1 - i] : s[i]; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t x = at(a, i);
        for (std::size_t j = 0; j < b.size(); ++j)
            cur[j + 1] = x == at(b, j) ? prev[j] + 1 : num::max(prev[j + 1], cur[j]);
        std::swap(prev, cur);
    }
    return prev;
}

// Hirschberg's divide and conquer: the matched index pairs of one longest
// common subsequence, in order, without the quadratic table (ten thousand
// lines each side would need hundreds of megabytes).
void match(Keys a, Keys b, std::size_t a0, std::size_t b0, Pairs& out) {
    if (a.empty() || b.empty()) return;
    if (a.size() == 1) {
        for (std::size_t j = 0; j < b.size(); ++j)
            if (b[j] == a[0]) {
                out.emplace_back(a0, b0 + j);
                return;
            }
        return;
    }
    const std::size_t mid = a.size() / 2;
    const auto front = lcs_row(a.first(mid), b, false);
    const auto back = lcs_row(a.subspan(mid), b, true);
    std::size_t split = 0, best = 0;
    for (std::size_t j = 0; j <= b.size(); ++j) {
        const std::size_t total = front[j] + back[b.size() - j];
        if (total > best) best = total, split = j;
    }
    match(a.first(mid), b.first(split), a0, b0, out);
    match(a.subspan(mid), b.subspan(split), a0 + mid, b0 + split, out);
}

bool timed(const model::LyricLine& l) { return l.start_sec.has_value() || l.end_sec.has_value(); }

}  // namespace

TimesKept keep_times(const std::vector<model::LyricLine>& before, std::vector<model::LyricLine>& fresh) {
    const auto [ka, kb] = line_keys(before, fresh);
    // Unchanged heads and tails match directly: a paste of the same text, or
    // one mended line, never reaches the quadratic part.
    std::size_t head = 0;
    while (head < ka.size() && head < kb.size() && ka[head] == kb[head]) ++head;
    std::size_t tail = 0;
    while (tail < ka.size() - head && tail < kb.size() - head &&
           ka[ka.size() - 1 - tail] == kb[kb.size() - 1 - tail])
        ++tail;
    Pairs pairs;
    for (std::size_t i = 0; i < head; ++i) pairs.emplace_back(i, i);
    const Keys a(ka), b(kb);
    match(a.subspan(head, a.size() - head - tail), b.subspan(head, b.size() - head - tail), head, head, pairs);
    for (std::size_t i = tail; i > 0; --i) pairs.emplace_back(ka.size() - i, kb.size() - i);

    TimesKept counts;
    for (const auto& [from, to] : pairs) {
        const auto& old = before[from];
        auto& line = fresh[to];
        line.id = old.id;
        line.start_sec = old.start_sec;
        line.end_sec = old.end_sec;
        counts.kept += timed(old) ? 1 : 0;
    }
    for (const auto& l : before) counts.dropped += timed(l) ? 1 : 0;
    counts.dropped -= counts.kept;
    return counts;
}

}  // namespace lyrics
