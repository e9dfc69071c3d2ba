// Where the alignment service lives: interpreter, packages, script, models.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "align/app_handle.h"
#include "util/result.h"

namespace align {

struct PyLaunch {
    std::filesystem::path python;
    // The bundled virtual environment's packages; absent with BRUMEL_ALIGN_PYTHON.
    std::optional<std::filesystem::path> site_packages;
};

// Maps a path relative to the resource root ("align-service/runtime/venv") to
// an existing path, or to nothing.
using ResourceLookup = std::function<std::optional<std::filesystem::path>(std::string_view relative)>;

struct AlignEnv {
    PyLaunch launch;
    std::filesystem::path script;
    std::filesystem::path models;
    // True only for models bundled in the resource folder: the service must
    // then not try to download anything.
    bool offline = false;

    // Environment variables first (BRUMEL_ALIGN_PYTHON, BRUMEL_ALIGN_MODELS,
    // BRUMEL_ALIGN_SCRIPT), then the resource folder; `data_dir` receives the
    // default model folder.
    static util::Result<AlignEnv> resolve(const ResourceLookup& lookup, const std::filesystem::path& data_dir);
    // Windowed mode: resources from the host's resource directory.
    static util::Result<AlignEnv> from_app(const AppHandle& app);
    // Command line: resources found near the executable or the working directory.
    static util::Result<AlignEnv> headless(const std::filesystem::path& data_dir);
};

// Drops Windows' verbatim prefixes ("\\?\C:\x" -> "C:\x", "\\?\UNC\h\s" -> "\\h\s").
std::filesystem::path strip_verbatim(const std::filesystem::path& path);

// The command line's resource root: the first of "<exe dir>/../Resources", the
// executable's directory and five ancestors, the working directory and three
// ancestors that holds "align-service/align_server.py", made canonical.
std::optional<std::filesystem::path> find_resource_root(const std::optional<std::filesystem::path>& executable,
                                                        const std::optional<std::filesystem::path>& cwd);

}  // namespace align
