// The service's standard output and standard error, each read on a thread of
// its own. Progress records go to the sink; everything else is echoed to this
// program's standard error as "[align] <line>".
#pragma once

#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "align/app_handle.h"
#include "util/process.h"

namespace align {

// What one line of the service's standard output means.
struct ProgressLine {
    std::string event;  // "align_progress" or "model_download_progress"
    nlohmann::json value;
};
struct DroppedLine {};  // the ready marker
struct EchoedLine {};
using StdoutLine = std::variant<ProgressLine, DroppedLine, EchoedLine>;

StdoutLine classify_stdout_line(std::string_view line);

// Thread bodies. Each reads `fd` line by line until end of file, a read error,
// or `stop_fd` becoming readable (then it drains what is already there).
void pump_stdout(EventSink sink, util::UniqueFd fd, int stop_fd);
void pump_stderr(util::UniqueFd fd, int stop_fd);

// Owns the two reader threads of one started service. Dropping it tells them
// to stop once their pipes run dry and joins them; drop it after the child is
// dead, when no more output can come.
class ServiceOutput {
public:
    ServiceOutput(EventSink sink, util::UniqueFd out, util::UniqueFd err);  // throws std::system_error
    ServiceOutput(ServiceOutput&&) = delete;
    ServiceOutput& operator=(ServiceOutput&&) = delete;
    ~ServiceOutput();

private:
    util::UniqueFd stop_;
    std::thread out_thread_;
    std::thread err_thread_;
};

}  // namespace align
