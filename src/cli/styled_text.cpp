/*
 * Builds text as a list of styled runs and writes it out either as bare characters or with ANSI
 * escapes. The add methods append or merge runs, and plain and ansi walk the same list, so both
 * give the same characters in the same order. No stored run is empty, so empty() need only look at
 * the list.
 */
#include "cli/styled_text.h"

namespace cli {

namespace {

std::string_view escape_of(Style style) {
    switch (style) {
        case Style::Plain:
        case Style::Placeholder: return "";
        case Style::Header: return "\x1b[1m\x1b[4m";
        case Style::Literal: return "\x1b[1m";
        case Style::Error: return "\x1b[1m\x1b[31m";
        case Style::Valid: return "\x1b[32m";
        case Style::Invalid: return "\x1b[33m";
    }
    return "";
}

}  // namespace

StyledText& StyledText::add(std::string_view text, Style style) {
    if (text.empty()) return *this;
    // Neighbours of one style share a run, so ansi() writes one escape and one reset for them.
    if (!runs_.empty() && runs_.back().style == style)
        runs_.back().text += text;
    else
        runs_.push_back(Run{std::string(text), style});
    return *this;
}

StyledText& StyledText::add(const StyledText& other) {
    for (const auto& run : other.runs_) add(run.text, run.style);
    return *this;
}

std::string StyledText::plain() const {
    std::string out;
    for (const auto& run : runs_) out += run.text;
    return out;
}

std::string StyledText::ansi() const {
    std::string out;
    for (const auto& run : runs_) {
        auto esc = escape_of(run.style);
        if (esc.empty()) {
            out += run.text;
        } else {
            out += esc;
            out += run.text;
            out += "\x1b[0m";
        }
    }
    return out;
}

void StyledText::trim_end() {
    while (!runs_.empty()) {
        auto& text = runs_.back().text;
        auto end = text.find_last_not_of(" \t\n");
        if (end == std::string::npos) {
            // A wholly blank run goes, and the search continues in the run before.
            runs_.pop_back();
            continue;
        }
        text.erase(end + 1);
        return;
    }
}

}  // namespace cli
