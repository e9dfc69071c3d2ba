// The jobs the reader program runs: each reads one untrusted file and answers
// with a text its caller reads back.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace reader {

struct Job {
    std::string_view name;
    std::size_t arguments;  // how many it takes
    // Runs in the reader's capped child; the arguments are checked in number.
    std::function<std::string(std::span<const std::string>)> run;
};

// The job of that name; null when there is none.
const Job* find_job(std::string_view name);

}  // namespace reader
