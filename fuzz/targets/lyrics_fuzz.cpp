// The lyrics parser on arbitrary pasted text: it never fails, and what it
// yields is valid UTF-8 with one line per entry.
#include "fuzz_check.h"
#include "lyrics/parse_lyrics.h"
#include "store/file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    const auto classified = lyrics::classify_lines(text);
    for (const auto& line : classified) {
        FUZZ_CHECK(store::is_valid_utf8(line.text), "line text is UTF-8");
        FUZZ_CHECK(line.text.find('\n') == std::string::npos, "one line per entry");
    }
    const auto lines = lyrics::parse_lyrics(text);
    FUZZ_CHECK(lines.size() == classified.size(), "parse and classify agree");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].text == classified[i].text && lines[i].kind == classified[i].kind,
                   "parse and classify agree");
        FUZZ_CHECK(!lines[i].start_sec && !lines[i].end_sec, "pasted lines are untimed");
    }
    return 0;
}
