// The executable's entry: "sorvel cli ..." runs the command line, anything
// else starts the windowed editor.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "cli") == 0) {
        std::fprintf(stderr, "sorvel: the command line is not built yet\n");
        return 1;
    }
    std::fprintf(stderr, "sorvel: the windowed editor is not built yet\n");
    return 1;
}
