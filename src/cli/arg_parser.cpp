/*
 * Turns the word list into typed matches for one command, or into a report that ends the parse:
 * help, version or a usage error. Group levels consume command names one by one and carry the
 * growing path along, until a leaf command reads the rest as options and positionals. The leaf
 * then checks for missing required arguments and fills in defaults, in that order. The first
 * problem met ends the parse, so a report names one error, except that missing arguments are
 * listed together.
 */
#include "cli/arg_parser.h"

#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "cli/help_screen.h"
#include "cli/utf8.h"
#include "cli/value_text.h"

namespace cli {

namespace {

StyledText text(std::string_view s, Style style = Style::Plain) {
    StyledText t;
    t.add(s, style);
    return t;
}

// A lone "-" is an ordinary word, so it can be a value or a positional. "-5" does count as an
// option here; callers that accept negative numbers must test for them as well.
bool looks_like_option(std::string_view word) { return word.size() >= 2 && word[0] == '-'; }

// "--name=value" -> ("name", "value"); "--name" -> ("name", none).
struct LongWord {
    std::string name;
    std::optional<std::string> value;
};
// The word must start with "--". Only the first "=" splits: "--a=b=c" gives "a" and "b=c". "--a="
// gives an empty value, which is not the same as none.
LongWord split_long(const std::string& word) {
    auto eq = word.find('=');
    if (eq == std::string::npos) return {word.substr(2), std::nullopt};
    return {word.substr(2, eq - 2), word.substr(eq + 1)};
}

// A word as the user typed it, in a message: no control character of it
// reaches the terminal (a line feed in it could forge a line of its own).
std::string shown(std::string_view word) { return escape_controls(word); }

// Error messages, worded as users of the usual argument parsers know them.
StyledText unexpected_argument(std::string_view word) {
    return text("unexpected argument '").add(shown(word), Style::Invalid).add("' found");
}
// For the word "-x" the tip suggests "-- -x".
StyledText trailing_tip(std::string_view word) {
    return text("to pass '").add(shown(word), Style::Invalid).add("' as a value, use '").add(
        "-- " + shown(word), Style::Valid).add("'");
}
StyledText unrecognized_subcommand(std::string_view word) {
    return text("unrecognized subcommand '").add(shown(word), Style::Invalid).add("'");
}
StyledText possible_bools() {
    return text("\n  [possible values: ").add("true", Style::Valid).add(", ").add("false", Style::Valid).add("]");
}
StyledText value_required(const ArgSpec& arg) {
    auto t = text("a value is required for '").add(arg_display(arg), Style::Literal).add("' but none was supplied");
    if (arg.type == ValueType::Bool) t.add(possible_bools());
    return t;
}
// Left open at the end: the caller appends the reason or the list of possible values.
StyledText invalid_value(const ArgSpec& arg, std::string_view raw) {
    return text("invalid value '").add(shown(raw), Style::Invalid).add("' for '").add(arg_display(arg), Style::Literal).add(
        "'");
}
// Text values end up in the library, which holds UTF-8 only: a title in
// another encoding was saved, and the project then never read back.
StyledText invalid_utf8() { return text("invalid UTF-8 was detected in one or more arguments"); }
StyledText used_twice(const ArgSpec& arg) {
    return text("the argument '").add(arg_display(arg), Style::Invalid).add("' cannot be used multiple times");
}
StyledText value_for_flag(std::string_view value, std::string_view display) {
    return text("unexpected value '")
        .add(shown(value), Style::Invalid)
        .add("' for '")
        .add(shown(display), Style::Literal)
        .add("' found; no more were expected");
}

// One parse of one command line. Each step returns a ParseOutcome, either the matches or a
// finished report, and callers pass it straight up.
class Parser {
public:
    // The first word is the program's own name and is skipped; an empty list has none to skip.
    Parser(const CommandSpec& root, const std::vector<std::string>& args)
        : root_(root), words_(args.empty() ? args.begin() : args.begin() + 1, args.end()),
          bin_(bin_name_of(args)) {}

    ParseOutcome run() { return group(root_, bin_, 0, Matches{}, true); }

private:
    Report help(const CommandSpec& cmd, const std::string& bin_path, bool top) const {
        return Report{help_screen(cmd, bin_path, top), true, 0};
    }
    static Report error(UsageError e, const StyledText& usage_text) {
        return Report{usage_error_report(e, usage_text), false, 2};
    }
    static Report error(StyledText message, const StyledText& usage_text) {
        return error(UsageError{std::move(message), {}}, usage_text);
    }

    // Reads words from index `i` until one names a subcommand, then hands over to that level with
    // the matches so far. `top` is true only for the root, where the version options are accepted.
    ParseOutcome group(const CommandSpec& cmd, const std::string& bin_path, std::size_t i, Matches m, bool top) {
        auto usage_text = usage(cmd, bin_path);
        bool trailing = false;
        for (; i < words_.size(); ++i) {
            const std::string& w = words_[i];
            if (trailing) return error(unexpected_argument(w), usage_text);
            if (w == "--") {
                // No command name may follow "--": a further word is an error, and without one the
                // loop ends in the help below.
                trailing = true;
                continue;
            }
            if (w.starts_with("--")) {
                auto [name, value] = split_long(w);
                bool is_help = name == "help", is_version = top && name == "version";
                // Checked before help and version are served, so "--help=x" is an error, not a
                // help screen.
                if ((is_help || is_version) && value) return error(value_for_flag(*value, "--" + name), usage_text);
                if (is_help) return help(cmd, bin_path, top);
                if (is_version) return version();
                return error(unexpected_argument("--" + name), usage_text);
            }
            if (looks_like_option(w)) {
                // Only the first letter counts, so "-hx" shows help too.
                if (w[1] == 'h') return help(cmd, bin_path, top);
                if (top && w[1] == 'V') return version();
                return error(unexpected_argument(w.substr(0, 2)), usage_text);
            }
            // Tested before the lookup, so this word is never looked up as a subcommand at this
            // level.
            if (w == "help") return help_path(cmd, bin_path, i + 1, top);
            const CommandSpec* sub = cmd.find_subcommand(w);
            if (!sub) return error(unrecognized_subcommand(w), usage_text);
            m.path.push_back(w);
            std::string sub_path = bin_path + " " + w;
            if (sub->is_group()) return group(*sub, sub_path, i + 1, std::move(m), false);
            return leaf(*sub, sub_path, i + 1, std::move(m));
        }
        // A level given no further word shows its help, as an error.
        return Report{help_screen(cmd, bin_path, top), false, 2};
    }

    static Report version() {
        return Report{text(std::string(program_name) + " " + std::string(program_version) + "\n"), true, 0};
    }

    // `help` followed by a path of command names: that command's help.
    ParseOutcome help_path(const CommandSpec& cmd, const std::string& bin_path, std::size_t i, bool top) {
        // `cur` and `path` move down together, so an error shows the usage of the deepest level
        // reached, not of the one where `help` was typed.
        const CommandSpec* cur = &cmd;
        std::string path = bin_path;
        bool at_help = false;
        for (; i < words_.size(); ++i) {
            const std::string& w = words_[i];
            if (at_help) return error(unrecognized_subcommand(w), help_subcommand_usage(path));
            // "help help" asks about the help command itself, which has no spec to find; any word
            // after it is refused above.
            if (cur->is_group() && w == "help") {
                at_help = true;
                path += " help";
                continue;
            }
            const CommandSpec* sub = cur->find_subcommand(w);
            if (!sub) return error(unrecognized_subcommand(w), usage(*cur, path));
            cur = sub;
            path += " " + w;
            // Below the root the help screen is no longer the top one.
            top = false;
        }
        if (at_help) return Report{help_subcommand_screen(path), true, 0};
        return help(*cur, path, top);
    }

    // Works in three stages: the words in order, then the check for missing required arguments,
    // then the defaults. Defaults come last because they enter `seen` as well and would hide a
    // missing argument.
    ParseOutcome leaf(const CommandSpec& cmd, const std::string& bin_path, std::size_t i, Matches m) {
        auto usage_text = usage(cmd, bin_path);
        std::vector<const ArgSpec*> positionals;
        for (const auto& a : cmd.args)
            if (a.positional()) positionals.push_back(&a);
        // Fields given so far. It catches repeated options, and later tells which arguments are
        // missing or need a default.
        std::set<std::string_view> seen;
        // The option whose value is expected in the next word, or null.
        const ArgSpec* pending = nullptr;
        std::size_t next_pos = 0;
        bool trailing = false;

        // The tip about "--" is offered only when the command has a positional that could take the
        // word.
        auto unknown = [&](std::string_view word) {
            UsageError e{unexpected_argument(word), {}};
            if (!positionals.empty()) e.tips.push_back(trailing_tip(word));
            return error(std::move(e), usage_text);
        };
        auto find_long = [&](std::string_view name) -> const ArgSpec* {
            for (const auto& a : cmd.args)
                if (!a.positional() && a.long_name == name) return &a;
            return nullptr;
        };
        // Stores one value; the error report when it does not read as its type.
        auto assign = [&](const ArgSpec& arg, const std::string& raw) -> std::optional<Report> {
            auto reason = [&](const std::string& why) {
                return error(invalid_value(arg, raw).add(": " + why), usage_text);
            };
            seen.insert(arg.field);
            auto& slot = m.values[std::string(arg.field)];
            switch (arg.type) {
                case ValueType::Text:
                    // Text has no check for emptiness here, unlike Path and Bool; only its
                    // encoding is tested.
                    if (!is_valid_utf8(raw)) return error(invalid_utf8(), usage_text);
                    slot = raw;
                    break;
                case ValueType::Path:
                    // An empty path, as from "--name=", is reported like a value left out.
                    if (raw.empty()) return error(value_required(arg), usage_text);
                    slot = raw;
                    break;
                case ValueType::F64: {
                    auto v = read_f64(raw);
                    if (!v) return reason(v.error());
                    slot = *v;
                    break;
                }
                case ValueType::F32: {
                    auto v = read_f32(raw);
                    if (!v) return reason(v.error());
                    slot = *v;
                    break;
                }
                case ValueType::U64: {
                    auto v = read_u64(raw);
                    if (!v) return reason(v.error());
                    slot = *v;
                    break;
                }
                case ValueType::Bool:
                    if (raw.empty()) return error(value_required(arg), usage_text);
                    // Exact match: "True" or "1" is refused.
                    if (raw != "true" && raw != "false")
                        return error(invalid_value(arg, raw).add(possible_bools()), usage_text);
                    slot = raw == "true";
                    break;
                // Being present is the whole value, so `raw` is ignored.
                case ValueType::Flag: slot = true; break;
            }
            return std::nullopt;
        };
        // Whether a dash word names something this command knows.
        auto known = [&](const std::string& w) {
            if (w == "--") return true;
            if (w.starts_with("--")) {
                auto name = split_long(w).name;
                return name == "help" || find_long(name) != nullptr;
            }
            // Callers pass only words that look like options, so a second character exists.
            return w[1] == 'h';
        };

        for (; i < words_.size(); ++i) {
            const std::string& w = words_[i];
            // Handled before everything else, so the word after an option is its value first. "-5"
            // is taken if it reads as a negative number. Another dash word is an error: a known
            // one blames the option left without a value, an unknown one falls through and is
            // itself reported.
            if (pending) {
                if (!looks_like_option(w) || is_negative_number(w)) {
                    // Cleared before assigning, so the next word is read afresh.
                    const ArgSpec* arg = std::exchange(pending, nullptr);
                    if (auto r = assign(*arg, w)) return *r;
                    continue;
                }
                // A dash word is never a value: the option before it has none.
                if (known(w)) return error(value_required(*pending), usage_text);
            }
            if (!trailing && w == "--") {
                trailing = true;
                continue;
            }
            if (!trailing && w.starts_with("--")) {
                auto [name, value] = split_long(w);
                if (name == "help") {
                    if (value) return error(value_for_flag(*value, "--help"), usage_text);
                    return help(cmd, bin_path, false);
                }
                const ArgSpec* arg = find_long(name);
                if (!arg) return unknown("--" + name);
                // Checked before the value is read, so a repeated option is reported as such even
                // if its new value is bad.
                if (seen.contains(arg->field)) return error(used_twice(*arg), usage_text);
                if (!arg->takes_value()) {
                    // A flag takes no value, not even "--name=true".
                    if (value) return error(value_for_flag(*value, arg_display(*arg)), usage_text);
                    if (auto r = assign(*arg, {})) return *r;
                } else if (value) {
                    if (auto r = assign(*arg, *value)) return *r;
                } else {
                    seen.insert(arg->field);
                    // No "=" in the word: the value is settled on the next turn, or after the loop
                    // if no word follows.
                    pending = arg;
                }
                continue;
            }
            // Here "-5" is no number: as a positional it must come after "--".
            if (!trailing && looks_like_option(w)) {
                if (w[1] == 'h') return help(cmd, bin_path, false);
                return unknown(w.substr(0, 2));
            }
            // Positionals fill in declaration order, one word each, and may stand between options.
            if (next_pos >= positionals.size()) return error(unexpected_argument(w), usage_text);
            if (auto r = assign(*positionals[next_pos++], w)) return *r;
        }
        // The command line ended right after an option. Its field is already in `seen`, so the
        // check for missing arguments would pass over it.
        if (pending) return error(value_required(*pending), usage_text);

        // Missing required values: options in declaration order, then positionals.
        StyledText missing;
        bool any_missing = false;
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& a : cmd.args) {
                // Pass 0 takes the options and pass 1 the positionals.
                if (!a.required || a.positional() != (pass == 1) || seen.contains(a.field)) continue;
                missing.add("\n  ").add(arg_display(a), Style::Valid);
                any_missing = true;
            }
        if (any_missing)
            return error(text("the following required arguments were not provided:").add(missing), usage_text);

        // An optional argument with neither a value nor a default gets no entry in `values`,
        // whereas an absent flag is stored as false.
        for (const auto& a : cmd.args) {
            if (seen.contains(a.field)) continue;
            // Defaults go through `assign`, so they are stored with the same type as typed values.
            // Its report is not looked at here: a default in a spec must read as its argument's
            // type.
            if (a.type == ValueType::Flag) m.values[std::string(a.field)] = false;
            else if (a.default_value) assign(a, std::string(*a.default_value));
        }
        return m;
    }

    // Held by reference, so the spec must outlive the parser.
    const CommandSpec& root_;
    std::vector<std::string> words_;
    std::string bin_;
};

}  // namespace

// Keeps the last path component: "/opt/bin/tool" gives "tool cli". An empty list or an empty file
// name falls back to the fixed name.
std::string bin_name_of(const std::vector<std::string>& args) {
    std::string name = args.empty() ? "" : std::filesystem::path(args[0]).filename().string();
    // The word "cli" chose this mode and is gone from the list, but a usage
    // line typed without it starts the windowed editor.
    return (name.empty() ? "sorvel" : name) + " cli";
}

ParseOutcome parse_command_line(const CommandSpec& root, const std::vector<std::string>& args) {
    return Parser(root, args).run();
}

}  // namespace cli
