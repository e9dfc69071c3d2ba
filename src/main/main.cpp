// The executable's entry: "sorvel cli ..." runs the command line, anything
// else starts the windowed editor.
#include <cstdio>
#include <cstring>

#include "app/run.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "cli") == 0) {
        std::fprintf(stderr, "sorvel: the command line is not built yet\n");
        return 1;
    }
    return app::run(argc, argv);
}
