/*
 * Lays out empty files and folders in temporary directories and checks which interpreter, script,
 * package folder and model folder the alignment environment resolves to. Resources supplies the
 * lookup and the data folder, ClearedEnv removes the override variables first, and a test then
 * adds the pieces its case needs. Since the results hang on which paths exist at the moment of the
 * call, a test can add a piece and resolve again. The last tests cover the steps around this:
 * taking the directories from an application handle, searching for the resource root, and
 * shortening Windows verbatim paths.
 */
#include "align/align_env.h"

#include <gtest/gtest.h>

#include "../fakes/test_support.h"

namespace {

namespace fs = std::filesystem;
using align::AlignEnv;
using fakes::ScopedEnv;
using fakes::TempDir;

// A resource root laid out as the application bundles it.
struct Resources {
    // Kept apart from the data folder, so that an expected model path shows which of the two was
    // chosen.
    TempDir root;
    TempDir data;

    // Empty content will do, because the expected results depend on the path existing and not on
    // what the file holds.
    void touch(const std::string& rel) { fakes::write_file(root / rel, ""); }
    void mkdir(const std::string& rel) { fs::create_directories(root / rel); }

    align::ResourceLookup lookup() const {
        fs::path base = root.path();
        // The root path is captured by value, so the returned lookup does not refer back to this
        // object. A missing entry comes back as nullopt, not as a path that leads nowhere.
        return [base](std::string_view rel) -> std::optional<fs::path> {
            fs::path p = base / rel;
            if (fs::exists(p)) return p;
            return std::nullopt;
        };
    }
    // Builds a fresh lookup that reads the disk on each call, so calling it again after touch or
    // mkdir sees the new entries.
    util::Result<AlignEnv> resolve() const { return AlignEnv::resolve(lookup(), data.path()); }
};

// No developer overrides from the environment running the tests.
struct ClearedEnv {
    // A nullopt value means unset. Tests create this object before their own ScopedEnv overrides,
    // so that those take effect on top of it.
    ScopedEnv python{"BRUMEL_ALIGN_PYTHON", std::nullopt};
    ScopedEnv script{"BRUMEL_ALIGN_SCRIPT", std::nullopt};
    ScopedEnv models{"BRUMEL_ALIGN_MODELS", std::nullopt};
};

TEST(AlignEnvResolve, UnixBundle) {
    ClearedEnv cleared;
    Resources r;
    r.touch("align-service/runtime/python/bin/python3");
    r.mkdir("align-service/runtime/venv/lib/python3.11/site-packages");
    // A decoy beside the real version folder: it has no site-packages and must not be picked.
    r.mkdir("align-service/runtime/venv/lib/other");
    r.touch("align-service/align_server.py");
    auto env = r.resolve();
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->launch.python, r.root / "align-service/runtime/python/bin/python3");
    EXPECT_EQ(env->launch.site_packages, r.root / "align-service/runtime/venv/lib/python3.11/site-packages");
    EXPECT_EQ(env->script, r.root / "align-service/align_server.py");
    EXPECT_EQ(env->models, r.data / "models");
    EXPECT_FALSE(env->offline);
}

// Nothing here depends on the platform running the test: the Windows layout is recognised from the
// entries present, python.exe directly under python and Lib without a version folder. The hub
// folder makes the bundled models count, so the data folder is passed over and offline is set.
TEST(AlignEnvResolve, WindowsBundleWithOfflineModels) {
    ClearedEnv cleared;
    Resources r;
    r.touch("align-service/runtime/python/python.exe");
    r.mkdir("align-service/runtime/venv/Lib/site-packages");
    r.mkdir("align-service/runtime/models/huggingface/hub");
    r.touch("align-service/align_server.py");
    auto env = r.resolve();
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->launch.python, r.root / "align-service/runtime/python/python.exe");
    EXPECT_EQ(env->launch.site_packages, r.root / "align-service/runtime/venv/Lib/site-packages");
    EXPECT_EQ(env->models, r.root / "align-service/runtime/models");
    EXPECT_TRUE(env->offline);
}

TEST(AlignEnvResolve, BundledModelsWithoutHubAreIgnored) {
    ClearedEnv cleared;
    Resources r;
    r.touch("align-service/runtime/python/bin/python3");
    // A Windows package folder beside a Unix interpreter also resolves, so the two layouts are not
    // tied to each other.
    r.mkdir("align-service/runtime/venv/Lib/site-packages");
    // The huggingface folder alone is not enough. Without hub inside it the models fall back to
    // the data folder and offline stays false.
    r.mkdir("align-service/runtime/models/huggingface");
    r.touch("align-service/align_server.py");
    auto env = r.resolve();
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->models, r.data / "models");
    EXPECT_FALSE(env->offline);
}

TEST(AlignEnvResolve, EnvironmentOverrides) {
    ClearedEnv cleared;
    Resources r;
    // A bundled interpreter and bundled models with a hub are present too, so the results below
    // show that the overrides win over usable bundled entries.
    r.touch("align-service/runtime/python/bin/python3");
    r.mkdir("align-service/runtime/models/huggingface/hub");
    r.touch("dev/python");
    r.touch("dev/server.py");
    ScopedEnv python("BRUMEL_ALIGN_PYTHON", (r.root / "dev/python").string());
    ScopedEnv script("BRUMEL_ALIGN_SCRIPT", (r.root / "dev/server.py").string());
    // Even when it points into the resource folder, a named model folder is not offline.
    ScopedEnv models("BRUMEL_ALIGN_MODELS", (r.root / "align-service/runtime/models").string());
    auto env = r.resolve();  // no venv needed
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->launch.python, r.root / "dev/python");
    // With the interpreter overridden no bundled packages are attached, which is why the missing
    // venv is no error here.
    EXPECT_FALSE(env->launch.site_packages.has_value());
    EXPECT_EQ(env->script, r.root / "dev/server.py");
    EXPECT_EQ(env->models, r.root / "align-service/runtime/models");
    EXPECT_FALSE(env->offline);
}

// Pins the order of the checks as well as the messages: interpreter, venv, site-packages, then
// script. Each step of the last block adds one piece, and the error moves on to the next one
// missing.
TEST(AlignEnvResolve, Failures) {
    ClearedEnv cleared;
    {
        Resources r;
        r.touch("align-service/runtime/python/bin/python3");
        // The bundled interpreter exists, yet a wrong override is reported instead of being
        // replaced by it.
        ScopedEnv python("BRUMEL_ALIGN_PYTHON", "/no/such/python");
        EXPECT_EQ(r.resolve().error().full(), "BRUMEL_ALIGN_PYTHON does not exist: /no/such/python");
    }
    {
        Resources r;
        EXPECT_EQ(r.resolve().error().full(),
                  "No bundled Python interpreter found (align-service/runtime/python). Build it with "
                  "align-service/setup-runtime.sh, or set BRUMEL_ALIGN_PYTHON for dev.");
    }
    {
        Resources r;
        r.touch("align-service/runtime/python/bin/python3");
        EXPECT_EQ(r.resolve().error().full(), "bundled venv not found (align-service/runtime/venv)");
        // Neither folder qualifies: python2.7 has site-packages but the wrong major version, and
        // python3.11 has no site-packages yet.
        r.mkdir("align-service/runtime/venv/lib/python2.7/site-packages");
        r.mkdir("align-service/runtime/venv/lib/python3.11");
        EXPECT_EQ(r.resolve().error().full(),
                  "bundled venv has no site-packages under " + (r.root / "align-service/runtime/venv").string());
        r.mkdir("align-service/runtime/venv/lib/python3.11/site-packages");
        EXPECT_EQ(r.resolve().error().full(),
                  "Alignment service script not found (align-service/align_server.py). Set BRUMEL_ALIGN_SCRIPT for "
                  "dev.");
        ScopedEnv script("BRUMEL_ALIGN_SCRIPT", "/no/such/server.py");
        EXPECT_EQ(r.resolve().error().full(), "BRUMEL_ALIGN_SCRIPT does not exist: /no/such/server.py");
    }
}

TEST(AlignEnvResolve, FromAppUsesTheHostsDirectories) {
    ClearedEnv cleared;
    Resources r;
    r.touch("align-service/runtime/python/bin/python3");
    r.mkdir("align-service/runtime/venv/Lib/site-packages");
    r.touch("align-service/align_server.py");
    align::AppHandle app;
    app.resource_dir = r.root.path();
    // Copied so that the callback below owns its path.
    const fs::path data = r.data.path();
    app.data_dir = [data]() -> util::Result<fs::path> { return data; };
    auto env = AlignEnv::from_app(app);
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->models, r.data / "models");

    // The layout still resolves, so the error can come only from the data directory callback, and
    // its text must arrive unchanged.
    app.data_dir = []() -> util::Result<fs::path> { return util::fail("no home directory"); };
    EXPECT_EQ(AlignEnv::from_app(app).error().full(), "no home directory");
}

TEST(AlignEnvResolve, ResourceRootSearch) {
    TempDir t;
    // The temporary directory may be reached through a symbolic link. Canonical expected paths
    // still match if the search resolves links.
    const fs::path base = fs::canonical(t.path());
    fakes::write_file(base / "app/align-service/align_server.py", "");
    fs::create_directories(base / "app/a/b/c/d/e/f");
    fakes::write_file(base / "bundle/Contents/Resources/align-service/align_server.py", "");
    fs::create_directories(base / "bundle/Contents/MacOS");
    // One constant that serves for either argument, the executable's path or the working
    // directory.
    const std::nullopt_t none = std::nullopt;

    // Inside an application bundle.
    EXPECT_EQ(align::find_resource_root(base / "bundle/Contents/MacOS/sorvel", none),
              base / "bundle/Contents/Resources");
    // A build directory up to five levels below.
    EXPECT_EQ(align::find_resource_root(base / "app/a/b/c/d/e/sorvel", none), base / "app");
    // The executable's folder f is six levels below app, one more than the search climbs.
    EXPECT_EQ(align::find_resource_root(base / "app/a/b/c/d/e/f/sorvel", none), std::nullopt);
    // A working directory up to three levels below.
    EXPECT_EQ(align::find_resource_root(none, base / "app/a/b/c"), base / "app");
    // Folder d is four levels below app, one past the limit for a working directory, which is
    // shorter than the executable's.
    EXPECT_EQ(align::find_resource_root(none, base / "app/a/b/c/d"), std::nullopt);
    // The executable's candidates come first.
    EXPECT_EQ(align::find_resource_root(base / "bundle/Contents/MacOS/sorvel", base / "app"),
              base / "bundle/Contents/Resources");
    // An executable directly under the filesystem root has no higher folder to try, and the search
    // must still end.
    EXPECT_EQ(align::find_resource_root(fs::path("/sorvel"), none), std::nullopt);
}

// The four-character verbatim prefix is dropped before a drive path, while the longer UNC form
// turns back into two leading backslashes. Paths without the prefix come back unchanged, including
// a plain share path that also starts with two backslashes.
TEST(AlignEnvResolve, StripVerbatim) {
    EXPECT_EQ(align::strip_verbatim(R"(\\?\C:\Tools\python.exe)"), fs::path(R"(C:\Tools\python.exe)"));
    EXPECT_EQ(align::strip_verbatim(R"(\\?\UNC\host\share\m)"), fs::path(R"(\\host\share\m)"));
    EXPECT_EQ(align::strip_verbatim("/usr/bin/python3"), fs::path("/usr/bin/python3"));
    EXPECT_EQ(align::strip_verbatim(R"(\\host\share)"), fs::path(R"(\\host\share)"));
}

}  // namespace
