// The project JSON reader (project files, the library's rows, IPC arguments)
// and the readers of its inner records, on arbitrary text.
//
// Beyond "no crash": whatever reads must write back to a text that reads as
// the same project, and the value reader must read the same project from the
// text's free value.
#include "fuzz_check.h"
#include "json/reader.h"
#include "model/project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);

    auto project = model::Project::deserialize(text);
    if (project) {
        for (auto layout : {json::Layout::Compact, json::Layout::Indented}) {
            const std::string written = project->serialize(layout);
            auto again = model::Project::deserialize(written);
            FUZZ_CHECK(again, "a written project reads back");
            FUZZ_CHECK(*again == *project, "a written project reads back unchanged");
        }
        auto value = json::parse(text);
        if (!value) {
            // Skipping an unknown key does not compute its numbers, so only
            // their range may be beyond what a free value holds.
            FUZZ_CHECK(value.error().message().starts_with("number out of range"), "a readable project is JSON");
            return 0;
        }
        auto from_value = model::Project::deserialize_value(*value);
        FUZZ_CHECK(from_value, "the value reader accepts what the text reader accepts");
        FUZZ_CHECK(*from_value == *project, "the value reader reads the same project");
    } else {
        FUZZ_CHECK(!project.error().message().empty(), "an error says what is wrong");
    }

    // The inner records travel on their own (IPC results, command output).
    if (auto lines = model::deserialize_lines(text)) {
        auto again = model::deserialize_lines(model::serialize_lines(*lines));
        FUZZ_CHECK(again && *again == *lines, "lines read back unchanged");
    }
    if (auto line = model::deserialize_line(text)) {
        std::vector<model::LyricLine> one{*line};
        auto again = model::deserialize_lines(model::serialize_lines(one));
        FUZZ_CHECK(again && *again == one, "a line reads back unchanged");
    }
    if (auto audio = model::deserialize_audio_meta(text)) {
        auto again = model::deserialize_audio_meta(model::serialize(*audio));
        FUZZ_CHECK(again && *again == *audio, "audio meta reads back unchanged");
    }
    if (auto video = model::deserialize_background_video_meta(text)) {
        auto again = model::deserialize_background_video_meta(model::serialize(*video));
        FUZZ_CHECK(again && *again == *video, "backdrop meta reads back unchanged");
    }
    return 0;
}
