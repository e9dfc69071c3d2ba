#include "store/legacy_import.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "model/limits.h"
#include "store/file_names.h"
#include "util/numeric.h"

namespace store {

namespace {

constexpr std::string_view kBundleVersion = "kd-bundle-1";
constexpr std::uint32_t kDefaultFps = 30;

const nlohmann::json* member(const nlohmann::json& v, const char* key) {
    if (!v.is_object()) return nullptr;
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

bool is_bundle(const nlohmann::json& doc) {
    const auto* version = member(doc, "version");
    return version && version->is_string() && version->get_ref<const std::string&>() == kBundleVersion &&
           member(doc, "project");
}

// A bundle comes from outside: the asset ids it carries are joined onto the
// assets folder later, so each must stay one plain file name.
util::Result<void> check_asset_ids(const model::Project& p) {
    auto check = [](const char* key, const std::string& id) -> util::Result<void> {
        if (is_plain_file_name(id)) return {};
        return util::fail(std::string(key) + ": asset id " + quote_debug(id) +
                          " is not a plain file name");
    };
    if (p.audio) TRY_VOID(check("audio", p.audio->asset_id));
    if (p.background_video) TRY_VOID(check("backgroundVideo", p.background_video->asset_id));
    if (p.background_sound) TRY_VOID(check("backgroundSound", p.background_sound->asset_id));
    return {};
}

util::Result<LegacyImport> read_bundle(nlohmann::json& doc) {
    auto project = model::Project::deserialize_value(std::move(doc["project"]));
    if (!project) return util::fail(std::move(project.error()).context("decoding bundled project"));
    if (auto safe = check_asset_ids(*project); !safe)
        return util::fail(std::move(safe.error()).context("decoding bundled project"));
    project->id = model::uid();

    std::optional<EmbeddedAudio> audio;
    const auto* audio_obj = member(doc, "audio");
    const auto* url = audio_obj ? member(*audio_obj, "dataUrl") : nullptr;
    if (url && url->is_string()) audio = decode_audio_data_url(url->get_ref<const std::string&>());
    return LegacyImport{std::move(*project), std::move(audio)};
}

model::LineKind kind_of(const nlohmann::json* kind) {
    if (kind && kind->is_string()) {
        const auto& s = kind->get_ref<const std::string&>();
        if (s == "section") return model::LineKind::Section;
        if (s == "chorus") return model::LineKind::Chorus;
        if (s == "adlib") return model::LineKind::Adlib;
    }
    return model::LineKind::Verse;
}

util::Result<LegacyImport> read_lines_document(const nlohmann::json& doc) {
    model::Project project = model::Project::empty(model::uid());
    project.title = "Imported lyrics";

    // A non-negative integer (nlohmann reads those without a sign as
    // unsigned) is the frame rate, checked whole: 2^32 must not wrap to 0.
    // Anything else leaves the default.
    const auto* fps = member(doc, "fps");
    project.fps = kDefaultFps;
    if (fps && fps->is_number_unsigned()) {
        const std::uint64_t rate = fps->get<std::uint64_t>();
        if (auto fits = model::check_limit(model::Limit::Fps, double(rate)); !fits)
            return util::fail(std::move(fits.error()).context("reading legacy project"));
        project.fps = num::sat_int<std::uint32_t>(rate);
    }

    const auto* lines = member(doc, "lines");
    if (lines && lines->is_array()) {
        for (const auto& element : *lines) {
            model::LyricLine line;
            line.id = model::uid();
            const auto* text = member(element, "text");
            if (text && text->is_string()) line.text = text->get<std::string>();
            line.kind = kind_of(member(element, "kind"));
            const auto* start = member(element, "startSec");
            if (start && start->is_number()) {
                const double s = start->get<double>();
                if (std::isfinite(s)) line.start_sec = s;
            }
            project.lines.push_back(std::move(line));
        }
    }
    return LegacyImport{std::move(project), std::nullopt};
}

// What the user is told of a file that is not JSON (a song or a text picked
// by mistake): what it is not, and where reading it stopped (line, and bytes
// into the line), rather than the parser's own words. `byte` is the parser's
// 1-based count of the bytes it read.
std::string not_json(std::string_view text, std::size_t byte) {
    const std::string said = "not a legacy project bundle: ";
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return said + "the file is empty";
    const std::string_view read = text.substr(0, byte);
    const auto line_start = read.rfind('\n');
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    const std::size_t column = line_start == std::string_view::npos ? read.size() : read.size() - line_start - 1;
    const bool at_end = byte > text.size();
    return said + "the file is not JSON (reading stopped " + (at_end ? "at its end, " : "") + "at line " +
           std::to_string(line) + ", column " + std::to_string(column) + ")";
}

}  // namespace

util::Result<LegacyImport> import_legacy(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return util::fail(not_json(text, e.byte));
    } catch (const nlohmann::json::exception& e) {
        return util::fail(util::Error(e.what()).context("parsing legacy JSON"));
    }
    auto imported = is_bundle(doc) ? TRY(read_bundle(doc)) : TRY(read_lines_document(doc));
    // Any JSON at all would otherwise open as an empty project, as if it had worked.
    if (!is_bundle(doc) && imported.project.lines.empty())
        return util::fail("not a legacy project: the file has neither a project bundle's fields nor any lyric lines");
    if (auto fits = model::check_lyric_lines(imported.project.lines); !fits)
        return util::fail(std::move(fits.error()).context("reading legacy lyrics"));
    // A bundle is written outside this program: every value is checked as the
    // editor's own would be, before anything is saved or drawn.
    if (auto fits = model::check_project(imported.project); !fits)
        return util::fail(std::move(fits.error()).context("reading legacy project"));
    return imported;
}

}  // namespace store
