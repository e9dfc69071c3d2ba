#include "audio/pcm_program.h"

#include <cerrno>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "util/numeric.h"
#include "util/process.h"
#include "util/sound_start.h"

namespace audio {

std::vector<std::string> pcm_arguments(const std::filesystem::path& path, std::uint32_t rate) {
    return {"-v", "error", "-i", "file:" + path.string(), "-ac", "1", "-ar", std::to_string(rate),
            "-f", "s16le", "-"};
}

util::Result<std::vector<std::uint8_t>> run_pcm_program(const std::filesystem::path& path, std::uint32_t rate,
                                                        const PcmTexts& texts) {
    // Standard input and error on the null device: nothing can fill up unread.
    auto spawned = util::ChildProcess::spawn("ffmpeg", pcm_arguments(path, rate), util::environment_with({}),
                                             {.pipe_stderr = false, .null_stdin = true});
    if (!spawned) return util::fail(std::move(spawned.error()).context(texts.spawning));
    util::ChildProcess child = std::move(*spawned);
    util::UniqueFd out = child.take_stdout();

    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(out.get(), buffer, sizeof buffer);
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return util::fail(util::Error(std::strerror(errno)).context("reading PCM"));
        }
    }
    out.reset();

    const int status = TRY(child.wait());
    const bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!success && bytes.empty()) return util::fail(texts.failed);
    // The program writes from the first sound on; a song whose timeline starts
    // it late gets its silence back, so the samples line up with playback.
    const auto lead = num::round_to<std::size_t>(ff::sound_start_seconds(path) * rate);
    bytes.insert(bytes.begin(), 2 * lead, std::uint8_t{0});
    return bytes;
}

}  // namespace audio
