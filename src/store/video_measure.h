// probe_video's reading and decoding as the reader program does it.
#pragma once

#include <filesystem>
#include <string>

namespace store {

// Opens `path` as a backdrop, decodes what its decoder needs to be measured,
// and answers "ok\n" and the figures one per line (length, width, height,
// still, the measured picture's width and height, its decoder's allowance),
// or "error\n" and the message.
std::string measure_video_answer(const std::filesystem::path& path);

}  // namespace store
