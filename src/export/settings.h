// What an export is asked to do and what it reports back.
//
// The module's namespace is `exporter`: `export` is a reserved word in C++,
// and a noun naming the module's role reads better than a mangled keyword.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "encode/video_codec.h"
#include "yuv/yuv420_planes.h"

namespace exporter {

// A sound mixed under the main audio. The export only checks that the file
// exists; the mixing is the muxer's.
struct BackgroundSound {
    std::filesystem::path path;
    float volume = 1.0f;  // 0..1; whoever builds the settings bounds it
    bool looped = false;  // repeat until the video ends
    std::string name;     // what errors call it: the file's name as imported (the path when empty)
};

struct ExportSettings {
    std::filesystem::path out_path;
    // The project library's folder: no output goes inside it, except into its
    // "exports" folder.
    std::optional<std::filesystem::path> library_dir;
    std::optional<std::filesystem::path> audio_path;  // the project's song
    // What errors call the song: the file's name as imported, not the
    // library's own file (the path when empty).
    std::string audio_name;
    std::optional<BackgroundSound> background_sound;
    std::optional<std::filesystem::path> backdrop_path;  // video, or still image when backdrop_is_image
    std::uint32_t start_frame = 0;
    std::optional<std::uint32_t> end_frame;  // exclusive; cut to the song's length
    bool hardware = false;                   // hardware video encoders allowed
    bool backdrop_is_image = false;
    bool gpu_yuv = false;  // convert to YUV in the renderer when the size allows it
    encode::VideoCodec codec = encode::VideoCodec::H264;
    encode::Quality quality = encode::Quality::Medium;

    // A deep copy (every field is a value).
    ExportSettings clone() const { return *this; }
};

struct ExportOutcome {
    std::filesystem::path path;  // where the file is: the settings' out_path, unless its folder was moved
    std::string encoder;         // FFmpeg's name of the encoder used
    std::uint32_t frames = 0;    // frames in the range
    bool muxed_audio = false;    // an audio track was muxed in
    // The folder was moved during the export to a place the system cannot
    // tell: `path` is then only the file's name in it.
    bool folder_unknown = false;
};

// One rendered frame on its way to the encoder: tightly packed RGBA rows, or
// YUV 4:2:0 planes.
using FrameData = std::variant<std::vector<std::uint8_t>, yuv::Yuv420Planes>;

// Called on the exporting thread after each encoded frame; never concurrently
// with itself. What it throws is ignored: progress never stops an export.
using ProgressFn = std::function<void(std::uint32_t done, std::uint32_t total)>;

}  // namespace exporter
