// The legacy import as the editor runs it: convert the text, store the
// bundle's inline audio as a new asset of a library in a temporary folder,
// point the project at it and save the project. Checks after every input
// that errors are the import's own, that every asset id stays a file of the
// assets folder, that the saved project loads back unchanged, and that
// nothing was written anywhere in the temporary folder but the library's own
// files, nor beside them in the working directory.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "store/file_names.h"
#include "store/legacy_import.h"
#include "store/store.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename());
    return out;
}

struct Sandbox {
    fs::path root;     // holds nothing but `library`
    fs::path library;  // the store's folder
    // What the working directory held at the start (a relative path written
    // by mistake lands there). The fuzzer reads its inputs by relative paths,
    // so the directory is left as it is.
    std::set<std::string> cwd_names = names_in(fs::current_path());
    std::optional<store::Store> store;
    int uses = 0;

    Sandbox() {
        const char* shm = "/dev/shm";  // tmpfs: syncs cost nothing
        std::string tmpl = (fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path()) / "sorvel-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr, "making the temporary folder");
        root = tmpl;
        library = root / "library";
        reopen();
    }
    ~Sandbox() {
        store.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A fresh library now and then keeps the database small.
    void reopen() {
        store.reset();
        std::error_code ec;
        fs::remove_all(library, ec);
        auto s = store::Store::open(library);
        FUZZ_CHECK(s.has_value(), "opening the library");
        store.emplace(std::move(*s));
        uses = 0;
    }

    void check_nothing_outside() const {
        FUZZ_CHECK((names_in(root) == std::set<std::string>{"library"}), "nothing written beside the library");
        FUZZ_CHECK(names_in(fs::current_path()) == cwd_names, "nothing written to the working directory");
        for (const auto& e : fs::directory_iterator(library)) {
            const std::string name = e.path().filename();
            const bool known = name == "assets" || name == "exports" || name.starts_with("projects.db");
            FUZZ_CHECK(known, "only the library's own files in its folder");
        }
        FUZZ_CHECK(fs::is_empty(library / "exports"), "nothing written to exports");
        for (const auto& e : fs::directory_iterator(library / "assets"))
            FUZZ_CHECK(e.is_regular_file(), "assets are plain files");
    }

    void clear_assets() const {
        for (const auto& e : fs::directory_iterator(library / "assets")) fs::remove(e.path());
    }
};

bool inside(const fs::path& dir, const fs::path& p) {
    return p.parent_path() == dir && store::is_plain_file_name(p.filename().string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto box = std::make_unique<Sandbox>();
    static const int cleanup = std::atexit([] { box.reset(); });
    (void)cleanup;
    Sandbox& sb = *box;
    if (++sb.uses > 2000) sb.reopen();

    auto imported = store::import_legacy(as_text(data, size));
    if (!imported) {
        const std::string outer = imported.error().message();
        // A document that is no project at all, or no JSON, is refused by a
        // message of its own, with no cause beneath it.
        const bool not_a_project =
            outer == "not a legacy project: the file has neither a project bundle's fields nor any lyric lines" ||
            outer.starts_with("not a legacy project bundle: the file is ");
        FUZZ_CHECK(not_a_project || outer == "parsing legacy JSON" || outer == "decoding bundled project" ||
                       outer == "reading legacy lyrics" ||
                       outer == "reading legacy project",
                   "the import's own errors");
        FUZZ_CHECK(not_a_project || imported.error().full().size() > outer.size(), "an error carries its cause");
        sb.check_nothing_outside();
        return 0;
    }

    model::Project project = std::move(imported->project);
    store::Store& st = *sb.store;
    if (imported->audio) {
        const auto& audio = *imported->audio;
        FUZZ_CHECK(store::is_plain_file_name(audio.extension), "the extension is a plain name");
        auto id = st.write_asset_bytes(audio.extension, audio.bytes);
        FUZZ_CHECK(id.has_value(), "writing the audio asset");
        project.audio = model::AudioMeta{"imported", *id, 0};
    }

    // Every asset id the project carries names a file inside the assets folder.
    std::vector<std::string> ids;
    if (project.audio) ids.push_back(project.audio->asset_id);
    if (project.background_video) ids.push_back(project.background_video->asset_id);
    if (project.background_sound) ids.push_back(project.background_sound->asset_id);
    for (const auto& id : ids) {
        auto path = st.asset_path(id);
        FUZZ_CHECK(path.has_value(), "an imported asset id is usable");
        FUZZ_CHECK(inside(st.assets_dir(), *path), "an asset path stays in the assets folder");
    }

    FUZZ_CHECK(st.save_project(project).has_value(), "saving the imported project");
    auto loaded = st.load_project(project.id);
    FUZZ_CHECK(loaded.has_value() && loaded->has_value(), "loading the saved project");
    model::Project back = std::move(**loaded);
    back.created_at = project.created_at;
    back.updated_at = project.updated_at;
    FUZZ_CHECK(back == project, "the saved project loads back unchanged");

    sb.check_nothing_outside();
    sb.clear_assets();
    return 0;
}
