// The export command: resolves the range, output path and media files on the
// main thread, then runs the export on its own worker, which reports to the
// page by events and ends with exactly one "render_done" or "render_error".
#include "app/export_command.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/handlers.h"
#include "app/json_text.h"
#include "export/cancel.h"
#include "export/export_video.h"
#include "export/project_settings.h"
#include "timeline/timeline.h"
#include "util/numeric.h"
#include "util/text.h"

namespace app {
namespace {

// The alphabetic property covers letters of every script; the categories add digits and other
// numbers. So "é", "7" and "²" count, while "_" and a space don't.
bool is_alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto t = u_charType(c);
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

// Strips ASCII whitespace only. A path of nothing but blanks becomes empty, which the export
// command treats as no path given.
std::string trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string lossy_utf8(const std::filesystem::path& p) { return p.string(); }

// Set once the window has closed: no export starts after it.
std::atomic<bool> g_stopping{false};

}  // namespace

void stop_exports() {
    // The flag goes up before the running exports are cancelled. In the other order, an export
    // could pass its check between the two steps and miss both.
    g_stopping.store(true);
    // Running exports stop at their next frame and remove their temporaries.
    exporter::cancel_running_exports();
}

std::string title_slug(std::string_view title) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(title.data());
    // ICU's macros index with int32_t, so a longer title is read only up to INT32_MAX bytes.
    const int32_t length = static_cast<int32_t>(num::min<std::size_t>(title.size(), INT32_MAX));
    int32_t i = 0;
    while (i < length) {
        const int32_t from = i;
        UChar32 c;
        // Moves `i` past one character and gives a negative `c` for malformed UTF-8, which then
        // becomes a dash. The bytes from `from` to `i` are the whole character, so it is copied
        // unchanged: "Ça va?" gives "Ça-va-" here and "Ça-va" after trimming.
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && is_alphanumeric(c))
            out.append(title.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from)));
        else
            out += '-';
    }
    // The default file name adds the time and ".mp4" to the slug and must stay
    // within the file system's 255-byte limit, however long the title is.
    constexpr std::size_t kMaxSlugBytes = 200;
    const auto first = out.find_first_not_of('-');
    if (first == std::string::npos) return "export";
    // Leading dashes go first so they don't use up the byte limit. The cut can leave a dash at the
    // end, so the trailing ones are trimmed after it.
    std::string_view slug = util::utf8_prefix_bytes(std::string_view(out).substr(first), kMaxSlugBytes);
    return std::string(slug.substr(0, slug.find_last_not_of('-') + 1));
}

std::optional<std::string> missing_song_note(const model::Project& project, const exporter::ExportSettings& settings) {
    // A project that names a song while the settings carry no audio path is the sign that its file
    // was not found.
    if (!project.audio || settings.audio_path) return std::nullopt;
    return "the song " + util::escape_controls(project.audio->name) +
           " is missing from the library; the video will have no sound";
}

namespace handlers {

// Bad arguments or an invalid range reject the command before a worker exists, so no event follows
// them. Otherwise the reply is the output path, sent without waiting for the video.
Reply export_video_cmd(Ctx& ctx, const Args& args) {
    auto project = APP_ARG(args.project("project"));
    const auto codec = APP_ARG(args.opt_text("codec"));
    const auto quality = APP_ARG(args.opt_text("quality"));
    const auto out_path = APP_ARG(args.opt_text("outPath"));
    const auto start_id = APP_ARG(args.opt_text("startLineId"));
    const auto end_id = APP_ARG(args.opt_text("endLineId"));

    const auto range = APP_ARG(export_frame_range(project, start_id, end_id));

    using Settings = tl::expected<exporter::ExportSettings, std::string>;
    const auto settings = APP_ARG(ctx.state.with_store([&](store::Store& s) -> Settings {
        const std::string wanted = out_path ? trim(*out_path) : std::string();
        std::filesystem::path out = wanted;
        if (wanted.empty()) {
            // The time in milliseconds keeps default names apart: "My Song" at 1700000000000 gives
            // "My-Song-1700000000000.mp4". A clock set before 1970 counts as 0.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            out = s.exports_dir() / (title_slug(project.title) + "-" + std::to_string(ms < 0 ? 0 : ms) + ".mp4");
        }
        return exporter::export_settings_for(project, s.assets_dir(), std::move(out), range,
                                             encode::VideoCodec::from_str_opt(codec.value_or("h264")),
                                             encode::Quality::from_str_opt(quality.value_or("medium")));
    }));

    const std::string answer = json_string(lossy_utf8(settings.out_path));
    auto emit = ctx.host.event_sink();
    // Must come before `project` is moved into the closure below.
    auto note = missing_song_note(project, settings);
    // The worker outlives this call, so it owns its data: the event sink, the project, the
    // settings and the note. It must not capture `ctx` or `args`, which end with the command.
    ctx.workers.start([emit, project = std::move(project), settings, note = std::move(note)]() {
      try {
        // The window may have closed between the command and the start of this thread. The page's
        // protocol still gets its closing event.
        if (g_stopping.load()) {
            emit("render_error", json_string("the export was cancelled"));
            return;
        }
        auto outcome = exporter::export_video(project, settings, [&emit](std::uint32_t done, std::uint32_t total) {
            // Only numbers go into this text, so it needs no escaping: {"done":30,"total":900}.
            emit("render_progress",
                      "{\"done\":" + std::to_string(done) + ",\"total\":" + std::to_string(total) + "}");
        });
        if (outcome) {
            json::Writer w;
            w.begin_object();
            w.key("path");
            w.string(lossy_utf8(outcome->path));
            w.key("encoder");
            w.string(outcome->encoder);
            w.key("frames");
            w.uinteger(outcome->frames);
            w.key("muxedAudio");
            w.boolean(outcome->muxed_audio);
            // The key is left out when there is nothing to say, so the page must treat it as
            // optional.
            if (note) {
                w.key("note");
                w.string(*note);
            }
            w.end_object();
            emit("render_done", w.take());
        } else {
            emit("render_error", json_string(outcome.error().message()));
        }
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the whole program, so it is reported
        // as a failed export.
        emit("render_error", json_string(e.what()));
      } catch (...) {
        emit("render_error", json_string("export failed"));
      }
    });
    return answer;
}

}  // namespace handlers
}  // namespace app
