#include "main/launch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#ifndef SORVEL_EDITOR_FILE
#error "SORVEL_EDITOR_FILE names the editor program built beside this one"
#endif

namespace launch {

int exec_editor(char** argv) {
    // The editor is found by this program's own path only: a guess from the
    // name it was started by ("sorvel", through PATH) would run whatever
    // program of that name lies in the current folder.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute()) {
        std::fprintf(stderr,
                     "error: cannot start the editor: the location of this program is unknown (/proc/self/exe: %s); "
                     "start %s by its full path\n",
                     ec ? ec.message().c_str() : "not an absolute path", SORVEL_EDITOR_FILE);
        return 1;
    }
    const auto editor = exe.parent_path() / SORVEL_EDITOR_FILE;
    execv(editor.c_str(), argv);
    std::fprintf(stderr, "error: cannot start the editor (%s): %s\n", editor.c_str(), std::strerror(errno));
    return 1;
}

int print_usage(const char* program, const char* first_word) {
    const std::string name = std::filesystem::path(program).filename().string();
    const std::string usage = "Sorvel — turn audio + lyrics into animated lyric videos\n\n"
                              "Usage:\n"
                              "  " + name + "                  open the editor\n"
                              "  " + name + " cli <command>    run a command without a window (" + name +
                              " cli --help lists them)\n";
    const std::string_view word = first_word;
    if (word == "--help" || word == "-h" || word == "help") {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "error: unrecognized command '%s'\n\n%s", first_word, usage.c_str());
    return 2;
}

}  // namespace launch
