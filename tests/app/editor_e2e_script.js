// Driven by editor_e2e_test.cpp inside the real window: works the editor page
// as a user would, on the real back end and a library made by the command
// line. Each finding is an "E2E" line on the console. The native save dialog
// cannot be clicked under a virtual display, so its answer is the path the
// test chose; every other call goes through to the back end unchanged.
(async () => {
  const log = (text) => console.log("E2E " + text);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (what, ready, ms = 60000) => {
    const end = Date.now() + ms;
    while (!ready()) {
      if (Date.now() > end) throw new Error("timed out waiting for " + what);
      await sleep(50);
    }
  };
  const $ = (id) => document.getElementById(id);
  const state_playing = () => $("btn-play").textContent !== "▶";

  // Watch the page's bridge calls (and answer the save dialog).
  const answered = [];
  const handler = window.webkit.messageHandlers.sorvel;
  const proto = Object.getPrototypeOf(handler);
  const post = proto.postMessage;
  proto.postMessage = function (text) {
    const message = JSON.parse(text);
    if (message.cmd === "plugin:dialog|save") return Promise.resolve(JSON.stringify("__OUT__"));
    return post.call(this, text).then(
      (reply) => {
        answered.push(message.cmd);
        return reply;
      },
      (err) => {
        log("failed " + message.cmd + ": " + err);
        throw err;
      },
    );
  };

  await until("the page to boot", () => $("title") && $("title").value !== "" && $("line-list").children.length > 0);
  log("title " + $("title").value);
  const lines = [...document.querySelectorAll("#line-list .ln-text")].map((el) => el.textContent);
  log("lines " + lines.join("|"));
  log("template " + document.querySelector("#inspector-body .cs-name").textContent);

  // The open dialog lists the library.
  $("btn-project-menu").click();
  document.querySelector('#project-dropdown [data-action="open"]').click();
  await until("the project list", () => document.querySelectorAll("#open-list .open-row").length > 0);
  log("projects " + [...document.querySelectorAll("#open-list .open-title")].map((el) => el.textContent).join("|"));
  $("open-cancel").click();

  // A real click (from the test, through the display) inside the preview's
  // rectangle must reach the lyrics dialog's text box drawn over it.
  // (The preview may have attached before this script was watching.)
  await until("the preview", () => answered.includes("preview_attach"), 10000).catch(() => {});
  $("btn-lyrics").click();
  await sleep(300);
  const box = $("lyrics-text").getBoundingClientRect();
  const pane = $("preview-hole").getBoundingClientRect();
  const inside = {
    left: Math.max(box.left, pane.left), right: Math.min(box.right, pane.right),
    top: Math.max(box.top, pane.top), bottom: Math.min(box.bottom, pane.bottom),
  };
  if (inside.left >= inside.right || inside.top >= inside.bottom) throw new Error("the text box does not cover the preview");
  let clicked = false;
  $("lyrics-text").addEventListener("mousedown", () => (clicked = true), { once: true });
  log("click " + Math.round((inside.left + inside.right) / 2) + " " + Math.round((inside.top + inside.bottom) / 2));
  await until("the click", () => clicked, 20000).catch(() => {});
  log(clicked ? "clicked through the preview" : "click lost in the preview");
  $("lyrics-cancel").click();
  document.activeElement?.blur(); // as a real press of Cancel would take the focus from the text box

  // Time the lines by hand: the playhead to an even share of the song, then T.
  // (The song's bytes may have come before this script was watching.)
  await until("the song", () => answered.includes("read_asset_bytes"), 5000).catch(() => {});
  await sleep(300);
  const scrub = $("scrub");
  const seek = (frame) => {
    scrub.value = String(frame);
    scrub.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const count = $("line-list").children.length;
  $("line-list").children[0].click();
  for (let i = 0; i < count; i++) {
    seek(Math.round((i * (Number(scrub.max) + 1)) / count));
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "t", bubbles: true, cancelable: true }));
  }
  log("times " + [...document.querySelectorAll("#line-list .ln-time")].map((el) => el.textContent).join("|"));

  // Move the playhead: the preview renders that frame.
  const before = answered.length;
  seek(Math.round(Number(scrub.max) * 0.6));
  await until("a preview frame", () => answered.slice(before).includes("preview_render"));
  const hole = $("preview-hole").getBoundingClientRect();
  log("preview rendered " + Math.round(hole.width) + "x" + Math.round(hole.height) + " at " + $("time-label").textContent);
  log("ready");
  await sleep(4000); // the test takes its screenshot now

  $("btn-export").click();
  await until("the export to finish", () => /^(Done|Export failed|Export error)/.test($("export-label").textContent), 240000);
  log("export " + $("export-label").textContent);

  // Save As, then play: the playhead moves.
  seek(0);
  window.prompt = () => "E2E Copy";
  $("btn-project-menu").click();
  document.querySelector('#project-dropdown [data-action="save-as"]').click();
  await until("the copy", () => $("title").value === "E2E Copy");
  const from = $("time-label").textContent;
  $("btn-play").click();
  const seen = [];
  for (let i = 0; i < 6; i++) {
    await sleep(250);
    seen.push($("time-label").textContent + ($("btn-play").textContent === "▶" ? " stopped" : ""));
  }
  log("playing " + seen.join(", "));
  log("played from " + from + " to " + $("time-label").textContent);
  if (state_playing()) $("btn-play").click();

  // Auto-time without an alignment service fails, and says so.
  $("btn-autotime").click();
  await until("auto-time to end", () => !$("btn-autotime").disabled, 120000);
  const spinning = !$("align-spinner").classList.contains("hidden");
  log("autotime " + $("align-label").textContent + " | " + $("align-note").textContent +
      " | spinner " + (spinning ? "on" : "off") + " | dismiss " + ($("align-dismiss").classList.contains("hidden") ? "absent" : "shown"));
  $("align-dismiss").click();
  log("autotime panel " + ($("align-panel").classList.contains("hidden") ? "dismissed" : "still shown"));

  // An edit, then the window closes at once: the edit is kept. So is a tempo
  // typed into its field, the cursor still in it (the field reports on commit).
  const title = $("title");
  title.value = "E2E Closed at once";
  title.dispatchEvent(new Event("input", { bubbles: true }));
  document.querySelector('#inspector-tabs [data-tab="project"]').click();
  const bpm = document.querySelector("#inspector-body input.bpm");
  bpm.focus();
  bpm.select();
  document.execCommand("insertText", false, "96"); // typed, as a user does
  log("finished");
  log("closing");
})().catch((e) => console.log("E2E error " + e));
