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
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto editor = (ec ? std::filesystem::path(argv[0]) : exe).parent_path() / SORVEL_EDITOR_FILE;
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
