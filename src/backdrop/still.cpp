#include "backdrop/still.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "backdrop/decoder_memory.h"
#include "util/memory_budget.h"
#include "util/numeric.h"
#include "util/reader_process.h"

namespace backdrop {
namespace {
std::atomic<std::uint64_t> decoded{0};
}  // namespace

std::uint64_t StaticBackdrop::decoded_count() { return decoded.load(std::memory_order_relaxed); }

util::Result<StaticBackdrop> StaticBackdrop::open(const std::filesystem::path& path, std::uint32_t box_width,
                                                  std::uint32_t box_height, std::uint64_t memory_limit,
                                                  std::uint64_t* decoder_bytes) {
    // The picture is decoded apart, by the reader program, in a process that
    // cannot take more than the limit and whose peak is read (a decoder's own
    // work buffers come and go inside one call, unseen by any count here);
    // only the picture at the size it is drawn at comes back.
    const std::uint64_t cap = num::min(memory_limit, util::backdrop_decoder_allowance(false, 0, 0));
    const auto run = TRY(util::read_apart(
        "still",
        {path.string(), std::to_string(box_width), std::to_string(box_height), std::to_string(memory_limit)}, cap,
        kMeasureDeadline));
    std::uint64_t counted = 0, width = 0, height = 0;
    const std::size_t line_end = run.answer.find('\n');
    std::istringstream head(run.answer.substr(0, line_end));
    std::string word;
    head >> word;
    const bool ok = word == "ok" && static_cast<bool>(head >> width >> height >> counted);
    if (word == "failed") head >> counted;
    // What the decoder counted, unless the process as a whole went past the
    // limit: then what it really took, which no plan can give it.
    if (decoder_bytes) *decoder_bytes = run.peak_growth > memory_limit ? run.peak_growth : counted;
    if (run.end == util::ChildEnd::OutOfTime)
        return util::fail("reading it took longer than " + std::to_string(kMeasureDeadline.count() / 1000) + " s");
    if (run.end != util::ChildEnd::Answered || line_end == std::string::npos) {
        // Ended without a word: its allocations were refused at the cap, or it crashed.
        if (run.peak_growth >= cap / 10 * 9) {
            if (decoder_bytes) *decoder_bytes = num::max(*decoder_bytes, cap + 1);
            return util::fail(std::strerror(ENOMEM));
        }
        return util::fail("backdrop produced no frame");
    }
    if (!ok) return util::fail(run.answer.substr(line_end + 1));
    if (run.answer.size() - line_end - 1 != 4 * width * height) return util::fail("backdrop produced no frame");
    auto rgba = std::make_shared<Frame>(run.answer.begin() + static_cast<std::ptrdiff_t>(line_end + 1),
                                        run.answer.end());
    decoded.fetch_add(1, std::memory_order_relaxed);
    return StaticBackdrop{std::move(rgba), num::sat_int<std::uint32_t>(width), num::sat_int<std::uint32_t>(height)};
}

}  // namespace backdrop
