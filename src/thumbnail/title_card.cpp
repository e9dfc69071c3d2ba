#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "component/templates/rest_frame.h"
#include "thumbnail/thumbnail.h"
#include "util/numeric.h"

namespace thumbnail {

std::string_view trim_white_space(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(num::min(text.size(), std::size_t{INT32_MAX}));
    std::int32_t begin = 0;
    while (begin < n) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, n, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = n;
    while (end > begin) {
        std::int32_t prev = end;
        UChar32 c;
        U8_PREV(s, begin, prev, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

namespace {

// The title line is as long as a lyric line that comes in for 1.15 s and
// stays 8 s; the card shows it on the frame where it stands whole and at
// rest, however long its entrance takes.
constexpr float kLeadSeconds = 1.15f;
constexpr std::uint32_t kTailSeconds = 8;

}  // namespace

engine::Composition title_composition(const model::Project& project, std::uint32_t frame) {
    auto comp = engine::Composition::from_project(project);
    const std::string_view trimmed = trim_white_space(project.title);
    std::string title = trimmed.empty() ? std::string("Untitled") : std::string(trimmed);

    const std::uint32_t fps = num::max(comp.fps, 1u);
    const auto lead = num::round_to<std::uint32_t>(static_cast<float>(fps) * kLeadSeconds);
    const auto length = num::sat_int<std::uint32_t>(std::uint64_t{lead} + std::uint64_t{kTailSeconds} * fps);
    const std::uint32_t rest = component::templates::kit::rest_frame(length);
    // Near the start the line begins before the song does.
    const std::uint32_t first = frame > rest ? frame - rest : 0;
    comp.line_lead = frame > rest ? 0 : rest - frame;
    comp.lines = {model::TimedLine{"thumb-title", std::move(title), first, length, model::LineKind::Chorus}};
    return comp;
}

}  // namespace thumbnail
