// The command line's entry: parse, run one command, choose the exit code.
//   0: the command succeeded, or help or version was asked for;
//   1: the command ran and failed ("error: {}" on standard error);
//   2: a usage error, or a level given no further word (its help on standard error).
#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace cli {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool out_color = false;  // whether help may carry terminal styling
    bool err_color = false;  // likewise for usage errors
};

// `args[0]` is the executable as invoked; the word "cli" is already removed.
int run(std::vector<std::string> args);
int run(std::vector<std::string> args, const Streams& streams);

}  // namespace cli
