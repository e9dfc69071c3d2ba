/*
 * Writes project summaries as JSON: each serialize overload makes its own writer and passes its
 * rows through write, so a lone summary and a list entry have the same shape; an empty list gives
 * an empty array.
 */
#include "store/project_summary.h"

namespace store {

void write(json::Writer& w, const ProjectSummary& summary) {
    w.begin_object();
    w.key("id");
    w.string(summary.id);
    w.key("title");
    w.string(summary.title);
    w.key("updatedAt");
    w.integer(summary.updated_at);
    w.end_object();
}

std::string serialize(const ProjectSummary& summary, json::Layout layout) {
    json::Writer w(layout);
    write(w, summary);
    return w.take();
}

std::string serialize(const std::vector<ProjectSummary>& list, json::Layout layout) {
    json::Writer w(layout);
    w.begin_array();
    for (const auto& summary : list) write(w, summary);
    w.end_array();
    return w.take();
}

}  // namespace store
