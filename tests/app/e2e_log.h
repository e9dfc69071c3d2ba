// Reading what an end-to-end script wrote, and a page-side snippet the
// scripts share.
#pragma once

#include <string>

namespace e2e_log {

// The rest of the first "E2E {prefix}…" line of `out`; empty when there is none.
inline std::string found_line(const std::string& out, const std::string& prefix) {
    const auto at = out.find("E2E " + prefix);
    if (at == std::string::npos) return "";
    const auto from = at + 4 + prefix.size();
    return out.substr(from, out.find('\n', from) - from);
}

// Page side: `songs` counts the song and sound files the page has read from
// the library (once read, the song is loaded into the player).
inline const char* kCountSongReads = R"JS(
  let songs = 0;
  const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
  const post = proto.postMessage;
  proto.postMessage = function (text) {
    const reply = post.call(this, text);
    if (JSON.parse(text).cmd === "read_asset_bytes") reply.then(() => songs++);
    return reply;
  };
)JS";

}  // namespace e2e_log
