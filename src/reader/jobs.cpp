#include "reader/jobs.h"

#include <array>
#include <cstdint>

#include "backdrop/still_reading.h"
#include "store/video_measure.h"
#include "util/numeric.h"
#include "util/text.h"

namespace reader {
namespace {

// The caller's numbers; 0 where it sent none (a box of no size then fails
// to open, a limit of 0 refuses every picture).
std::uint64_t number(const std::string& text) {
    std::uint64_t value = 0;
    util::parse_whole_number(text, value);
    return value;
}

std::uint32_t side(const std::string& text) { return num::sat_int<std::uint32_t>(number(text)); }

const std::array kJobs = {
    // A still backdrop decoded at the size it is drawn: path, box width,
    // box height, the decoder's picture limit in bytes.
    Job{"still", 4,
        [](std::span<const std::string> a) {
            return backdrop::read_still(a[0], side(a[1]), side(a[2]), number(a[3]));
        }},
    // A backdrop's probe and decoder measure: path.
    Job{"video", 1, [](std::span<const std::string> a) { return store::measure_video_answer(a[0]); }},
};

}  // namespace

const Job* find_job(std::string_view name) {
    for (const Job& job : kJobs)
        if (job.name == name) return &job;
    return nullptr;
}

}  // namespace reader
