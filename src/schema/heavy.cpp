/*
 * Picks the sliders that make drawing costlier and builds a configuration with them at their
 * maximum. A slider is judged by the words of its key and label and by whether it moves in whole
 * steps. The result starts from the schema's defaults, takes the raised values in field order and
 * goes through resolve last.
 */
#include "schema/heavy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace schema {
namespace {

constexpr std::string_view kCostWords[] = {
    "count", "number", "num", "lines", "copies", "layers", "rings", "particles", "dots", "stars", "density",
    "detail", "octaves", "iterations", "depth", "levels", "complexity", "amount", "size", "width", "height",
    "radius", "length", "len", "scale", "glow", "blur", "spread", "thickness", "reach", "amplitude", "extent",
    "zoom", "bloom", "shadow", "softness", "feather", "span", "intensity", "strength", "w", "h"};
constexpr std::string_view kKeepWords[] = {
    "beats", "beat", "per", "speed", "tempo", "rate", "bpm", "fps", "gap", "padding", "spacing", "tracking",
    "stagger", "alpha", "opacity", "dim", "angle", "tilt", "rotation", "twist", "hue", "saturation", "flicker",
    "offset", "position", "pct", "delay", "duration", "time", "seed", "bottom", "top", "left", "right", "margin",
    "x", "y"};

// The words of a field: its key split at lower-to-upper changes and
// non-letters, then its label's, lower-cased.
std::vector<std::string> words_of(const Field& f) {
    std::vector<std::string> words;
    const auto split = [&](std::string_view text, bool camel) {
        std::string word;
        char prev = 0;
        for (char c : text) {
            const bool alnum = std::isalnum(static_cast<unsigned char>(c));
            // A case change starts a new word only after a lower-case letter: "fontScale" gives
            // "font" and "scale", while "BPMRate" stays "bpmrate". Digits do not split, so
            // "rings2" does not match "rings".
            const bool boundary = !alnum || (camel && std::isupper(static_cast<unsigned char>(c)) &&
                                             std::islower(static_cast<unsigned char>(prev)));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            if (boundary && !word.empty()) words.push_back(std::move(word)), word.clear();
            if (alnum) word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            prev = c;
        }
        if (!word.empty()) words.push_back(std::move(word));
    };
    split(f.key, true);
    split(f.label, false);
    return words;
}

template <std::size_t N>
bool any_word_in(const std::vector<std::string>& words, const std::string_view (&list)[N]) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return std::find(list, list + N, w) != list + N; });
}

bool whole_steps(const Field& f) {
    const auto whole = [](const std::optional<double>& v) { return v && std::isfinite(*v) && *v == std::floor(*v); };
    // An absent bound or step fails the test. Step 1 from 0 to 12 passes, step 0.5 does not.
    return whole(f.step) && *f.step >= 1 && whole(f.min) && whole(f.max);
}

}  // namespace

bool raised_when_heavy(const Field& f) {
    // An infinite maximum is refused because resolve would replace it with the default.
    if (f.control != ControlKind::Slider || !f.max || !std::isfinite(*f.max)) return false;
    const auto words = words_of(f);
    // A keep word outweighs the rest: "particleSpeed" stays at its default even with whole steps.
    return !any_word_in(words, kKeepWords) && (whole_steps(f) || any_word_in(words, kCostWords));
}

HeavyConfig heavy_config(const ConfigSchema& schema) {
    HeavyConfig heavy{schema.default_config(), {}};
    for (const Field& f : schema.fields)
        if (raised_when_heavy(f)) {
            heavy.config[f.key] = *f.max;
            heavy.raised.push_back(f.key);
        }
    // Defaults were copied as they are; this bounds those of sliders left alone, so a default of 3
    // under a maximum of 2 becomes 2.
    heavy.config = schema.resolve(heavy.config);
    return heavy;
}

}  // namespace schema
