// Reading project files of the program's earlier generation: the project
// bundle ("kd-bundle-1", a whole project with its audio inline) and the older
// lines document (a frame rate and lyric lines). Converts only: nothing is
// saved and no file is written.
#pragma once

#include <optional>
#include <string_view>

#include "model/project.h"
#include "store/data_url.h"
#include "util/result.h"

namespace store {

struct LegacyImport {
    model::Project project;               // always with a new id
    std::optional<EmbeddedAudio> audio;   // the bundle's inline audio, when decodable
};

// Errors: "not a legacy project bundle: the file is not JSON (reading stopped
// at line {}, column {})" or "…: the file is empty"; "decoding bundled project" (the
// bundle's project does not read, or names an asset that is not a plain file
// name), each with its cause behind it; "not a legacy project: …" for JSON
// that is not a bundle and holds no lyric lines.
util::Result<LegacyImport> import_legacy(std::string_view text);

}  // namespace store
