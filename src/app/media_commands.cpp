// Bringing media into the library and reading it back.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/handlers.h"
#include "app/json_text.h"
#include "audio/wave_pcm.h"
#include "store/probe.h"
#include "util/numeric.h"

namespace app::handlers {
namespace {

// The extension of the name's last path component: the text after its last
// ".", none when there is no "." or the only one starts the component.
std::string extension_or(std::string_view name, std::string_view fallback) {
    auto slash = name.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    auto dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(fallback);
    return std::string(file.substr(dot + 1));
}

// The path of an asset; ids that are not one plain file name are refused.
tl::expected<std::filesystem::path, std::string> asset_file(Ctx& ctx, const std::string& asset_id) {
    return ctx.state.with_store([&](store::Store& s) -> tl::expected<std::filesystem::path, std::string> {
        return APP_TRY(s.asset_path(asset_id));
    });
}

// `image` names the chooser the file came from; what the file holds decides
// its kind (a clip chosen to replace a photo stays a clip).
Reply import_backdrop(Ctx& ctx, const Args& args, bool image) {
    const auto name = APP_ARG(args.text("name"));
    auto bytes = APP_ARG(args.bytes("bytes"));
    return ctx.blocking.run_and_wait(
        [&ctx, name, bytes = std::move(bytes), image]() -> Reply {
            return ctx.state.with_store([&](store::Store& s) -> Reply {
                auto id = APP_TRY(s.write_asset_bytes(extension_or(name, image ? "png" : "mp4"), bytes));
                auto path = APP_TRY(s.asset_path(id));
                auto probe = APP_TRY(store::probe_video(path));
                model::BackgroundVideoMeta meta{name, id, probe.still ? 0.0 : probe.duration_sec, probe.width,
                                                probe.height,
                                                probe.still ? model::BackdropKind::Image : model::BackdropKind::Video};
                return model::serialize(meta);
            });
        },
        image ? "backdrop image import task failed" : "backdrop import task failed");
}

}  // namespace

Reply import_audio_bytes(Ctx& ctx, const Args& args) {
    const auto name = APP_ARG(args.text("name"));
    const auto bytes = APP_ARG(args.bytes("bytes"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        auto id = APP_TRY(s.write_asset_bytes(extension_or(name, "mp3"), bytes));
        const auto path = APP_TRY(s.asset_path(id));
        // A file with no sound would make the project a silent song of no
        // length: it is refused, and its copy goes with the refusal.
        const auto seconds = store::probe_sound(path, name);
        if (!seconds) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            return reject(seconds.error().message());
        }
        return model::serialize(model::AudioMeta{name, std::move(id), *seconds});
    });
}

Reply import_backdrop_bytes(Ctx& ctx, const Args& args) { return import_backdrop(ctx, args, false); }
Reply import_backdrop_image_bytes(Ctx& ctx, const Args& args) { return import_backdrop(ctx, args, true); }

Reply read_asset_bytes(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("assetId"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        auto path = APP_TRY(s.asset_path(id));
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return reject(std::string(std::strerror(errno)));
        std::vector<unsigned char> data(static_cast<std::size_t>(num::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!in) return reject(std::string(std::strerror(errno)));
        return json_bytes(data);
    });
}

// Whether an asset's file is still in the library: the page asks before it
// relies on a song it loaded earlier, whose file may have gone since.
Reply asset_exists(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("assetId"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        const auto path = APP_TRY(s.asset_path(id));
        std::error_code ec;
        return std::filesystem::exists(path, ec) && !ec ? "true" : "false";
    });
}

// The whole-file decode runs outside the store lock (only the path is
// resolved under it), so a long decode never stalls the library.
Reply waveform(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("assetId"));
    const auto buckets = APP_ARG(args.count("buckets"));
    const auto path = APP_ARG(asset_file(ctx, id));
    auto peaks = APP_TRY(audio::waveform_peaks(path, static_cast<std::size_t>(buckets)));
    return json_f32_list(peaks);
}

Reply waveform_range(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("assetId"));
    const auto start = APP_ARG(args.f64("startSec"));
    const auto end = APP_ARG(args.f64("endSec"));
    const auto buckets = APP_ARG(args.count("buckets"));
    std::shared_ptr<const audio::WavePcm> pcm;
    {
        auto cache = APP_ARG(ctx.state.pcm_cache.lock());
        if (auto it = cache->find(id); it != cache->end()) pcm = it->second;
    }
    if (!pcm) {
        const auto path = APP_ARG(asset_file(ctx, id));
        auto decoded = APP_TRY(audio::decode_mono_pcm(path, 8000));
        pcm = std::make_shared<const audio::WavePcm>(std::move(decoded));
        auto cache = APP_ARG(ctx.state.pcm_cache.lock());
        (*cache)[id] = pcm;
    }
    auto peaks = audio::peaks_range(pcm->samples, pcm->rate, static_cast<std::size_t>(buckets), start, end);
    return json_f32_list(peaks);
}

}  // namespace app::handlers
