// Turns the parser's matches into the typed command records.
#pragma once

#include <string>

#include <tl/expected.hpp>

#include "cli/arg_parser.h"
#include "cli/args.h"

namespace cli {

// Fails (as a usage error) when the matches lack a value a record requires
// or name no known command; the parser's own checks make that unreachable
// for matches it produced.
tl::expected<Cli, std::string> build_cli(const Matches& matches);

}  // namespace cli
