// Ids of projects, lines and assets: the lower-case hexadecimal count of
// nanoseconds since the Unix epoch (0 before the epoch) followed directly by
// the lower-case hexadecimal value of one process-wide counter, which starts
// at 0 and is shared by every caller. Ids made in the same nanosecond differ
// in their tail. An asset id adds "." and the file extension.
#pragma once

#include <chrono>
#include <string>

namespace model {

// A new id from the system clock. Safe to call from any thread.
std::string uid();

// The same with the clock reading given (tests set a clock before 1970);
// still takes the next value of the shared counter.
std::string uid_at(std::chrono::system_clock::time_point now);

}  // namespace model
