/*
 * Works out the interpreter, packages, script and model folder with which the alignment service is
 * launched. AlignEnv::from_app and AlignEnv::headless differ only in how they find a resource
 * root; each wraps it in a lookup and hands that to AlignEnv::resolve, which consults the
 * environment variables before the lookup. A missing interpreter or script ends in an error, while
 * missing models fall back to a folder under the data directory.
 */
#include "align/align_env.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace align {
namespace fs = std::filesystem;

namespace {

// Decodes each sequence by hand: the lead byte gives the count n of continuation bytes and the top
// bits of cp, and each continuation byte adds six more. E2 82 AC gives 0x2, then 0x82, then
// 0x20AC.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + n, so a sequence cut off by the end of the text
        // is rejected before it is read.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Indexed by n, the smallest code point that needs that length. C0 80 decodes to 0, below
        // 0x80, so this overlong form is rejected, as are surrogates and values above 0x10FFFF.
        const char32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
        if (cp < min_for_length[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// An environment variable that is set to valid UTF-8 text.
std::optional<std::string> env_text(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || !valid_utf8(v)) return std::nullopt;
    return std::string(v);
}

// The error_code overload keeps a failed lookup, such as a denied permission, from throwing; it
// counts as absent.
bool path_exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool dir_exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Tries the Windows layout of a virtual environment first, then looks under lib for a python3
// directory such as python3.11 that really holds site-packages.
util::Result<fs::path> site_packages_of(const fs::path& venv) {
    if (dir_exists(venv / "Lib" / "site-packages")) return venv / "Lib" / "site-packages";
    // A missing or unreadable lib sets ec, which skips the loop and leads to the error below.
    std::error_code ec;
    fs::directory_iterator it(venv / "lib", ec);
    if (!ec) {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const std::string name = it->path().filename().string();
            if (name.rfind("python3", 0) == 0 && dir_exists(it->path() / "site-packages")) {
                return it->path() / "site-packages";
            }
        }
    }
    return util::fail("bundled venv has no site-packages under " + venv.string());
}

// An interpreter named by the variable is used without site_packages, so the bundled venv is not
// even looked up. A bundled interpreter needs the venv, and its absence is an error.
util::Result<PyLaunch> resolve_launch(const ResourceLookup& lookup) {
    if (auto python = env_text("BRUMEL_ALIGN_PYTHON")) {
        if (!path_exists(*python)) return util::fail("BRUMEL_ALIGN_PYTHON does not exist: " + *python);
        return PyLaunch{*python, std::nullopt};
    }
    std::optional<fs::path> python = lookup("align-service/runtime/python/bin/python3");
    if (!python) python = lookup("align-service/runtime/python/python.exe");
    if (!python) {
        return util::fail(
            "No bundled Python interpreter found (align-service/runtime/python). Build it with "
            "align-service/setup-runtime.sh, or set BRUMEL_ALIGN_PYTHON for dev.");
    }
    const auto venv = lookup("align-service/runtime/venv");
    if (!venv) return util::fail("bundled venv not found (align-service/runtime/venv)");
    auto site = site_packages_of(*venv);
    if (!site) return util::fail(std::move(site).error());
    return PyLaunch{*python, *site};
}

}  // namespace

util::Result<AlignEnv> AlignEnv::resolve(const ResourceLookup& lookup, const fs::path& data_dir) {
    AlignEnv env;
    env.launch = TRY(resolve_launch(lookup));

    // Only the bundled branch sets offline, and only when the folder holds huggingface/hub; an
    // empty models folder therefore falls through to the data directory, where downloads stay
    // allowed.
    if (auto models = env_text("BRUMEL_ALIGN_MODELS")) {
        env.models = *models;
    } else if (auto bundled = lookup("align-service/runtime/models"); bundled && dir_exists(*bundled / "huggingface" / "hub")) {
        env.models = *bundled;
        env.offline = true;
    } else {
        env.models = data_dir / "models";
    }

    if (auto script = env_text("BRUMEL_ALIGN_SCRIPT")) {
        if (!path_exists(*script)) return util::fail("BRUMEL_ALIGN_SCRIPT does not exist: " + *script);
        env.script = *script;
    } else if (auto bundled = lookup("align-service/align_server.py")) {
        env.script = *bundled;
    } else {
        return util::fail(
            "Alignment service script not found (align-service/align_server.py). Set BRUMEL_ALIGN_SCRIPT for dev.");
    }

    // Prefixes are stripped last, so the existence checks above ran on the paths as they were
    // given.
    env.launch.python = strip_verbatim(env.launch.python);
    if (env.launch.site_packages) env.launch.site_packages = strip_verbatim(*env.launch.site_packages);
    env.script = strip_verbatim(env.script);
    env.models = strip_verbatim(env.models);
    return env;
}

util::Result<AlignEnv> AlignEnv::from_app(const AppHandle& app) {
    // Calling an empty std::function would throw, so an unset callback becomes an ordinary error.
    if (!app.data_dir) return util::fail("no application data directory");
    const fs::path data_dir = TRY(app.data_dir());
    const fs::path root = app.resource_dir;
    return resolve(
        [root](std::string_view rel) -> std::optional<fs::path> {
            fs::path p = root / rel;
            if (path_exists(p)) return p;
            return std::nullopt;
        },
        data_dir);
}

std::optional<fs::path> find_resource_root(const std::optional<fs::path>& executable,
                                           const std::optional<fs::path>& cwd) {
    std::vector<fs::path> candidates;
    // The count includes dir itself. The walk ends early at the root, whose parent is itself, or
    // at a relative path's first component, whose parent is empty: /a/b with 4 adds /a/b, /a and /
    // only.
    auto add_with_ancestors = [&](fs::path dir, int count) {
        for (int i = 0; i < count; ++i) {
            candidates.push_back(dir);
            fs::path parent = dir.parent_path();
            if (parent == dir || parent.empty()) break;
            dir = parent;
        }
    };
    if (executable && executable->has_parent_path()) {
        const fs::path dir = executable->parent_path();
        candidates.push_back(dir / ".." / "Resources");
        add_with_ancestors(dir, 6);
    }
    if (cwd) add_with_ancestors(*cwd, 4);

    for (const auto& candidate : candidates) {
        if (!path_exists(candidate / "align-service" / "align_server.py")) continue;
        std::error_code ec;
        // Removes the ".." of the Resources candidate and resolves symlinks. A failure here ends
        // the search rather than trying the next candidate.
        fs::path root = fs::canonical(candidate, ec);
        if (ec) return std::nullopt;
        return root;
    }
    return std::nullopt;
}

util::Result<AlignEnv> AlignEnv::headless(const fs::path& data_dir) {
    std::error_code ec;
    std::optional<fs::path> exe;
    // If the link can't be read, exe stays empty and the search relies on the working directory
    // alone.
    if (fs::path p = fs::read_symlink("/proc/self/exe", ec); !ec) exe = p;
    std::optional<fs::path> cwd;
    if (fs::path p = fs::current_path(ec); !ec) cwd = p;
    const std::optional<fs::path> root = find_resource_root(exe, cwd);
    return resolve(
        [root](std::string_view rel) -> std::optional<fs::path> {
            // Without a root each lookup finds nothing, so resolve succeeds only when the
            // variables supply both interpreter and script.
            if (!root) return std::nullopt;
            fs::path p = *root / rel;
            if (path_exists(p)) return p;
            return std::nullopt;
        },
        data_dir);
}

fs::path strip_verbatim(const fs::path& path) {
    const std::string& text = path.native();
    static constexpr std::string_view unc = R"(\\?\UNC\)";
    static constexpr std::string_view verbatim = R"(\\?\)";
    // The UNC form must be tested first, because the shorter prefix matches it too and would leave
    // "UNC\h\s" instead of "\\h\s".
    if (text.rfind(unc, 0) == 0) return fs::path(R"(\\)" + text.substr(unc.size()));
    if (text.rfind(verbatim, 0) == 0) return fs::path(text.substr(verbatim.size()));
    return path;
}

}  // namespace align
