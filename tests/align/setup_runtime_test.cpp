// align-service/setup-runtime.sh, the script the "no bundled interpreter"
// message names, run from a copy of the resource folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../fakes/test_support.h"
#include "align/align_env.h"

namespace {

namespace fs = std::filesystem;
using fakes::ScopedEnv;
using fakes::TempDir;

// The code stays -1 when the script could not be started, could not be waited for, or was ended by
// a signal, so it cannot be mistaken for a real exit status.
struct Ran {
    int code = -1;
    std::string err;
};

struct ResourceCopy {
    // Must be declared before folder, whose initializer uses it.
    TempDir root;
    fs::path folder = root / "align-service";

    // Copies just the script, so a run starts without a service or runtime, and what it builds
    // lands in the temporary folder and not in the source tree.
    ResourceCopy() {
        fs::create_directories(folder);
        fs::copy_file(fs::path(test_paths::source_dir()) / "align-service" / "setup-runtime.sh",
                      folder / "setup-runtime.sh");
    }

    // Runs the copied script to its end with extra environment variables, and returns its exit
    // code with what it wrote to stderr. Stdout is drained but not kept.
    Ran run(const std::vector<std::pair<std::string, std::string>>& env = {}) const {
        Ran ran;
        // Naming the shell explicitly means the copy needs no execute permission.
        auto child = util::ChildProcess::spawn("/bin/sh", {(folder / "setup-runtime.sh").string()},
                                               util::environment_with(env), {.null_stdin = true});
        if (!child) return ran;
        auto read_all = [](util::UniqueFd fd) {
            std::string text;
            char buf[4096];
            // Stops at end of file and on a read error alike, returning what was read so far.
            for (ssize_t n; (n = ::read(fd.get(), buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
            return text;
        };
        // The script writes little to either stream, so reading one after the other cannot block it.
        read_all(child->take_stdout());
        ran.err = read_all(child->take_stderr());
        auto status = child->wait();
        // A script ended by a signal has no exit status, so the code keeps its -1.
        if (status && WIFEXITED(*status)) ran.code = WEXITSTATUS(*status);
        return ran;
    }
};

TEST(SetupRuntime, WithoutTheServiceSaysWhatToPutWhereAndBuildsNothing) {
    ResourceCopy r;
    auto ran = r.run();
    EXPECT_EQ(ran.code, 2) << ran.err;
    const std::string script = (r.folder / "align_server.py").string();
    // The message must give the full path in this copy, so the script has to work from its own
    // location.
    for (const std::string& needed :
         {"the alignment service is missing: there is no " + script, std::string("put the service script at ") + script,
          std::string("BRUMEL_ALIGN_PYTHON"), std::string("BRUMEL_ALIGN_SCRIPT"), std::string("BRUMEL_ALIGN_MODELS"),
          std::string("Nothing was built.")}) {
        EXPECT_NE(ran.err.find(needed), std::string::npos) << needed << "\nin:\n" << ran.err;
    }
    // The check must come before the build: a failed run leaves no partial runtime that could
    // later be taken for a bundle.
    EXPECT_FALSE(fs::exists(r.folder / "runtime"));
}

TEST(SetupRuntime, WithoutPythonSaysSoAndBuildsNothing) {
    ResourceCopy r;
    // An empty file gets past the check for the service, so the run reaches the search for an
    // interpreter.
    fakes::write_file(r.folder / "align_server.py", "");
    auto ran = r.run({{"PYTHON", "no-such-python3"}});
    EXPECT_EQ(ran.code, 3) << ran.err;
    EXPECT_NE(ran.err.find("no Python interpreter \"no-such-python3\""), std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists(r.folder / "runtime"));
}

// With the service in place the runtime it builds is the one the program resolves.
TEST(SetupRuntime, BuildsTheRuntimeTheProgramResolves) {
    ResourceCopy r;
    fs::copy_file(fakes::dir() / "fake_align_service.py", r.folder / "align_server.py");
    // Stands for models already in place: the build must keep them, and the hub folder is what
    // makes the resolved environment offline below.
    fakes::write_file(r.folder / "runtime" / "models" / "huggingface" / "hub" / "kept", "");
    auto ran = r.run({{"PYTHON", fakes::python().string()}});
    // Exit code 3 also covers a Python that cannot make a venv, which is a limit of the machine
    // and not a failure of the script.
    if (ran.code == 3) GTEST_SKIP() << "this machine's Python cannot make a venv: " << ran.err;
    ASSERT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(fs::exists(r.folder / "runtime" / "models" / "huggingface" / "hub" / "kept"));

    // Overrides set on the developer's machine would hide the runtime just built, so they are
    // unset before resolving.
    ScopedEnv python{"BRUMEL_ALIGN_PYTHON", std::nullopt};
    ScopedEnv script{"BRUMEL_ALIGN_SCRIPT", std::nullopt};
    ScopedEnv models{"BRUMEL_ALIGN_MODELS", std::nullopt};
    TempDir data;
    const fs::path base = r.root.path();
    auto env = align::AlignEnv::resolve(
        [base](std::string_view rel) -> std::optional<fs::path> {
            if (fs::exists(base / rel)) return base / rel;
            return std::nullopt;
        },
        data.path());
    ASSERT_TRUE(env) << env.error().full();
    EXPECT_EQ(env->launch.python, r.folder / "runtime/python/bin/python3");
    ASSERT_TRUE(env->launch.site_packages);
    EXPECT_TRUE(fs::is_directory(*env->launch.site_packages));
    EXPECT_TRUE(env->offline);
    // The interpreter it names runs.
    auto child = util::ChildProcess::spawn(env->launch.python.string(), {"-c", "pass"}, util::environment_with({}));
    ASSERT_TRUE(child) << child.error().full();
    auto status = child->wait();
    ASSERT_TRUE(status);
    // The raw wait status is zero just when the process exited normally with code 0, so a signal
    // fails this too.
    EXPECT_EQ(*status, 0);
}

}  // namespace
