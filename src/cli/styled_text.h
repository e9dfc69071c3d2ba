// Text with terminal styling kept apart from the characters, so one report
// can be written plainly to a pipe and with colours to a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Style {
    Plain,
    Header,       // section headings and "Usage:": bold, underlined
    Literal,      // what the user types literally: command and option names
    Placeholder,  // value names such as <PROJECT>
    Error,        // the "error:" prefix: bold red
    Valid,        // suggested or accepted words: green
    Invalid,      // the offending word: yellow
};

class StyledText {
public:
    StyledText& add(std::string_view text, Style style = Style::Plain);
    StyledText& add(const StyledText& other);

    // The characters alone.
    std::string plain() const;
    // With ANSI escapes around every styled run.
    std::string ansi() const;
    std::string render(bool color) const { return color ? ansi() : plain(); }

    // Drops trailing blanks and line breaks.
    void trim_end();
    bool empty() const { return runs_.empty(); }

private:
    struct Run {
        std::string text;
        Style style;
    };
    std::vector<Run> runs_;
};

}  // namespace cli
