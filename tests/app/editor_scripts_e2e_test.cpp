// Lyrics in Urdu in the real window: the line list, the title field and the
// paste box draw a word from one face that has all of its letters. A word
// whose ہ (U+06C1) came from another face than its other letters (DejaVu has
// those, not it) stood apart and broke the word: its width then differs
// from the width the covering face gives it.
#include <gtest/gtest.h>

#include <string>

#include "e2e_log.h"
#include "editor_window.h"

namespace {

using e2e_log::found_line;
using editor_window::quoted;
using editor_window::sorvel;

TEST(EditorScripts, UrduIsDrawnFromOneFaceInTheListTheTitleAndThePasteBox) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test_support::TempDir dir;
    const std::string word = "تمہیں";
    fakes::write_file(dir / "lyrics.txt", "First line\n" + word + "\n");
    std::string why;
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "created=$(" + sorvel() + " cli project new --title '" + word + "'); id=\"${created##* }\"; " + sorvel() +
            " cli lyrics import --project \"$id\" --file " + quoted(dir / "lyrics.txt"),
        why))
        << why;

    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  const word = "__WORD__";
  // The width of the word in the element's own fonts, and in the covering face alone.
  const widths = (el) => {
    const style = getComputedStyle(el);
    const probe = (family) => {
      const span = document.createElement("span");
      Object.assign(span.style, { fontFamily: family, fontSize: style.fontSize, fontWeight: style.fontWeight, whiteSpace: "pre" });
      span.textContent = word;
      document.body.append(span);
      const width = span.getBoundingClientRect().width;
      span.remove();
      return width.toFixed(1);
    };
    return probe(style.fontFamily) + " " + probe('"Noto Sans Arabic"');
  };
  await booted();
  const cell = [...document.querySelectorAll("#line-list .ln-text")].find((el) => el.textContent === word);
  log("list " + widths(cell));
  log("title " + widths($("title")));
  log("paste " + widths($("lyrics-text")));
  log("done");
})().catch((e) => console.log("E2E error " + e));
)JS";
    std::string page = script;
    page.replace(page.find("__WORD__"), 8, word);
    const auto run = editor_window::run_page(dir.path(), "scripts", page, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
    for (const char* where : {"list ", "title ", "paste "}) {
        const std::string seen = found_line(out, where);
        const auto space = seen.find(' ');
        ASSERT_NE(space, std::string::npos) << where << out;
        EXPECT_EQ(seen.substr(0, space), seen.substr(space + 1)) << where << out;
    }
}

}  // namespace
