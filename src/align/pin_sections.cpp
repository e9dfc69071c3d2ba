/*
 * Walks the lines backwards, carrying the latest start seen, so one pass serves every heading.
 */
#include "align/pin_sections.h"

#include <optional>

namespace align {

std::map<std::string, double> pin_sections(const std::vector<model::LyricLine>& lines,
                                           std::map<std::string, double> starts) {
    std::optional<double> carried;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!model::is_section(it->kind)) {
            // An untimed sung line leaves the carried start alone, so headings before it look past
            // it.
            if (auto found = starts.find(it->id); found != starts.end()) carried = found->second;
        } else if (carried) {
            starts[it->id] = *carried;
        }
    }
    return starts;
}

}  // namespace align
