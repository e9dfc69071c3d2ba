// Untrusted media read by the reader program (sorvel-reader, built beside
// every program of this project), a process started fresh from its file, not
// a copy of this one: it holds none of this program's locks (another thread
// may be inside the libraries' log or the allocator when the reading starts)
// and none of its memory. The reader runs one named job in a child of its own
// (util::run_bounded: memory capped and read back, time limited) and hands
// back what the child did.
//
//   const util::ChildRun run = TRY(util::read_apart("still", {path, "1920", "1080", limit}, cap, 60s));
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/bounded_child.h"
#include "util/result.h"

namespace util {

// The reader's file name, beside the running program.
inline constexpr std::string_view kReaderProgram = "sorvel-reader";

// Runs the reader's job `job` with `args`, its work capped at `memory_bytes`
// and `deadline` as run_bounded's. Errors: "cannot start the reader {path}:
// {system error}", "the reader {path} ended without an answer ({how})".
util::Result<ChildRun> read_apart(std::string_view job, const std::vector<std::string>& args,
                                  std::uint64_t memory_bytes, std::chrono::milliseconds deadline);

// Where read_apart finds the reader: beside this program's file.
std::filesystem::path reader_path();

// The reader's report of a run, as it writes it: "{end} {peak_growth}
// {answer size}\n" and the answer; and read back (nothing when malformed).
std::string reader_report(const ChildRun& run);
std::optional<ChildRun> read_reader_report(const std::string& text);

}  // namespace util
