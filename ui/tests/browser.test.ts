// The built page (ui/dist-fake) in headless Chromium on the fake back end: each test
// works the page as a user would and checks what it shows and what it sent.
// Chromium is the system's (/usr/bin/chromium, or SORVEL_CHROMIUM); without one
// that starts, the suite is skipped with the reason.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { chromium, type Browser, type Page } from "playwright-core";

const CHROMIUM = process.env.SORVEL_CHROMIUM || "/usr/bin/chromium";
const PAGE_URL = new URL("../dist-fake/index.html", import.meta.url).href;

interface Call {
  command: string;
  args: Record<string, any>;
}

async function launch(): Promise<Browser | string> {
  if (!existsSync(CHROMIUM)) return `no Chromium at ${CHROMIUM}`;
  try {
    return await chromium.launch({ executablePath: CHROMIUM, headless: true, timeout: 30_000 });
  } catch (err) {
    return `Chromium did not start: ${String(err).split("\n")[0]}`;
  }
}

const launched = await launch();
const browser = typeof launched === "string" ? null : launched;
if (!browser) console.log(`# browser tests skipped: ${launched}`);
after(() => browser?.close());

/** A fresh page (with its own fake library) booted and showing its project. */
async function openPage(setup?: string): Promise<Page> {
  const context = await browser!.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  page.on("pageerror", (err) => console.log(`# page error: ${err.message}`));
  if (setup) await page.addInitScript(setup);
  await page.goto(PAGE_URL);
  if (!setup) await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
  return page;
}

declare global {
  interface Window {
    __fake: {
      calls: Call[];
      emit(event: string, payload: unknown): void;
      commands: Record<string, (args: Record<string, any>) => unknown>;
      library: Map<string, { id: string; title: string }>;
      assets: Map<string, Uint8Array>;
    };
  }
}
async function recorded(page: Page, command?: string): Promise<Call[]> {
  const all = await page.evaluate(() => window.__fake.calls);
  return command ? all.filter((c) => c.command === command) : all;
}

async function waitForCall(page: Page, command: string, count = 1): Promise<Call[]> {
  await page.waitForFunction(([name, n]) => window.__fake.calls.filter((c) => c.command === name).length >= (n as number), [command, count] as const);
  return recorded(page, command);
}

async function clearCalls(page: Page): Promise<void> {
  await page.evaluate(() => {
    window.__fake.calls.length = 0;
  });
}

/** The project of the latest save, once it satisfies `ready`. */
async function waitForSave(page: Page, ready: (project: any) => boolean, timeoutMs = 30_000): Promise<any> {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const last = (await recorded(page, "save_project")).at(-1)?.args.project;
    if (last && ready(last)) return last;
    if (Date.now() > until) throw new Error(`no matching save; the last: ${JSON.stringify(last)?.slice(0, 300)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** Waits (polling) until `ready` holds, for events the page reports on its own time. */
async function until(ready: () => boolean, timeoutMs = 30_000): Promise<void> {
  const end = Date.now() + timeoutMs;
  while (!ready()) {
    if (Date.now() > end) throw new Error("timed out");
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** The library's copy of the open project is retitled by "another program", which refuses every save of it; its id. */
async function changedElsewhere(page: Page): Promise<string> {
  const id = await page.evaluate(() => [...window.__fake.library.keys()][0]);
  await page.evaluate((pid) => {
    window.__fake.library.get(pid)!.title = "Changed elsewhere";
    window.__fake.commands.save_project = () => {
      throw `project "${pid}" was changed by another program since it was loaded; nothing was saved (load it again and repeat the change)`;
    };
  }, id);
  return id;
}

/** Types a new title and, in the same task, runs `then`: the autosave is surely still waiting. */
function editTitleThen(page: Page, title: string, then: string): Promise<void> {
  return page.evaluate(
    ([t, code]) => {
      const field = document.getElementById("title") as HTMLInputElement;
      field.value = t;
      field.dispatchEvent(new Event("input", { bubbles: true }));
      new Function(code)();
    },
    [title, then] as const,
  );
}

/** The messages of the page's alerts, confirmations and prompts from now on, each dismissed. */
function dismissedDialogs(page: Page): string[] {
  const messages: string[] = [];
  page.on("dialog", (d) => {
    messages.push(d.message());
    void d.dismiss();
  });
  return messages;
}

function emit(page: Page, event: string, payload: unknown): Promise<void> {
  return page.evaluate(([e, p]) => window.__fake.emit(e as string, p), [event, payload] as const);
}

const text = (page: Page, selector: string) => page.locator(selector).textContent();
const lineTexts = (page: Page) => page.locator("#line-list .ln-text").allTextContents();
const lineTimes = (page: Page) => page.locator("#line-list .ln-time").allTextContents();

async function isHidden(page: Page, id: string): Promise<boolean> {
  return page.locator(`#${id}`).evaluate((el) => el.classList.contains("hidden"));
}

/** Moves the transport's scrub bar as a user would. */
async function scrubTo(page: Page, frame: number): Promise<void> {
  await page.locator("#scrub").evaluate((el, f) => {
    (el as HTMLInputElement).value = String(f);
    el.dispatchEvent(new Event("input", { bubbles: true }));
  }, frame);
}

async function settingRow(page: Page, label: string) {
  return page.locator("#inspector-body .row").filter({ has: page.locator(".row-label", { hasText: label }) });
}

/** A short mono WAV, as a user's song file. */
function wav(seconds: number, rate = 8000): Buffer {
  const n = seconds * rate;
  const buf = Buffer.alloc(44 + n * 2);
  buf.write("RIFF", 0);
  buf.writeUInt32LE(36 + n * 2, 4);
  buf.write("WAVEfmt ", 8);
  buf.writeUInt32LE(16, 16);
  buf.writeUInt16LE(1, 20);
  buf.writeUInt16LE(1, 22);
  buf.writeUInt32LE(rate, 24);
  buf.writeUInt32LE(rate * 2, 28);
  buf.writeUInt16LE(2, 32);
  buf.writeUInt16LE(16, 34);
  buf.write("data", 36);
  buf.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) buf.writeInt16LE(Math.round(8000 * Math.sin((2 * Math.PI * 220 * i) / rate)), 44 + i * 2);
  return buf;
}

/** The modal dialogs: how each is opened, and its Cancel. */
const DIALOGS = [
  { modal: "lyrics-modal", opener: "#btn-lyrics", cancel: "#lyrics-cancel" },
  { modal: "open-modal", opener: '#project-dropdown [data-action="open"]', cancel: "#open-cancel" },
  { modal: "thumb-modal", opener: "#btn-thumb", cancel: "#thumb-cancel" },
];

describe("editor page in Chromium", { skip: browser ? false : String(launched), concurrency: true }, () => {
  test("boots on the latest project and switches from the open dialog, saving a waiting edit first", async () => {
    const page = await openPage();
    const boot = (await recorded(page)).map((c) => c.command);
    assert.deepEqual(boot.slice(0, 4).sort(), ["backdrop_schema", "list_backgrounds", "list_templates", "list_time_visuals"]);
    assert.deepEqual(boot.slice(4, 6), ["list_projects", "load_project"]);
    assert.equal(await page.inputValue("#title"), "Midnight Drive");
    assert.equal((await lineTexts(page)).length, 11);
    assert.equal(await text(page, "#sync-count"), "8/11 timed");

    await clearCalls(page);

    await page.click("#btn-project-menu");
    assert.equal(await isHidden(page, "project-dropdown"), false);
    await page.click('#project-dropdown [data-action="open"]');
    assert.equal(await isHidden(page, "project-dropdown"), true);
    assert.equal(await isHidden(page, "open-modal"), false);
    await page.waitForSelector("#open-list .open-row");
    const rows = page.locator("#open-list .open-row");
    assert.equal(await rows.count(), 2);
    // The open project: badge, no delete; the other: its title as text, markup and all.
    assert.equal(await rows.nth(0).locator(".badge").textContent(), "Open");
    assert.equal(await rows.nth(0).locator("button", { hasText: "Delete" }).count(), 0);
    assert.equal(await rows.nth(1).locator(".open-title").textContent(), "Acoustic Sketch <b>not bold</b>");
    assert.equal(await page.locator("#open-list b").count(), 0);
    assert.match((await rows.nth(1).locator(".open-date").textContent()) ?? "", /^Edited /);
    // The native preview lies above the page, so it hides while the dialog shows.
    assert.deepEqual((await waitForCall(page, "preview_set_visible")).at(-1)?.args, { visible: false });

    // An edit still waiting for its autosave when the other project is chosen.
    await editTitleThen(page, "Midnight Drive (demo)", `document.querySelectorAll("#open-list .open-main")[1].click();`);
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value.startsWith("Acoustic"));
    const saves = await recorded(page, "save_project");
    assert.deepEqual(saves.map((c) => c.args.project.title), ["Midnight Drive (demo)"]);
    assert.equal(await isHidden(page, "open-modal"), true);
    assert.equal(await text(page, "#save-status"), "Saved");
    assert.equal((await lineTexts(page)).length, 0);
    const titles = await page.evaluate(() => [...window.__fake.library.values()].map((p) => p.title).sort());
    assert.deepEqual(titles, ["Acoustic Sketch <b>not bold</b>", "Midnight Drive (demo)"]);
    await page.context().close();
  });

  test("a re-import keeps the times of unchanged lines and asks before it drops any", async () => {
    const page = await openPage();
    assert.equal(await text(page, "#sync-count"), "8/11 timed");
    const demo = [
      "[Verse 1]", "Headlights drawing circles on the rain", "Every sign says slow but I can't stay",
      "Radio is humming out your name", "[Chorus]", "Midnight drive, we don't need a map",
      "Hold the wheel and never look back", "(never look back)", "Midnight drive till the morning light",
      "[Verse 2]", "Neon rivers running through the town",
    ];
    const importText = async (lines: string[], answer?: "accept" | "dismiss"): Promise<string | null> => {
      await page.click("#btn-lyrics");
      await page.fill("#lyrics-text", lines.join("\n"));
      let asked: string | null = null;
      const onDialog = (d: import("playwright-core").Dialog) => {
        asked = d.message();
        void (answer === "accept" ? d.accept() : d.dismiss());
      };
      page.on("dialog", onDialog);
      const before = (await recorded(page, "parse_lyrics")).length;
      await page.click("#lyrics-import");
      await waitForCall(page, "parse_lyrics", before + 1);
      await page.waitForTimeout(200);
      page.off("dialog", onDialog);
      return asked;
    };

    // The same text again: every time stays, nothing is asked.
    assert.equal(await importText(demo), null);
    assert.equal(await isHidden(page, "lyrics-modal"), true);
    assert.equal(await text(page, "#sync-count"), "8/11 timed");

    // One line mended: the page names what would go; declined, nothing changes.
    const mended = demo.map((l) => (l === "Every sign says slow but I can't stay" ? "Every sign says slow, I can't stay" : l));
    const question = "This import drops the times of 1 line whose text changed or is gone (7 lines keep their times). Import anyway?";
    assert.equal(await importText(mended, "dismiss"), question);
    assert.equal(await isHidden(page, "lyrics-modal"), false, "the pasted text stays for another try");
    assert.equal(await text(page, "#sync-count"), "8/11 timed");
    await page.click("#lyrics-cancel");

    assert.equal(await importText(mended, "accept"), question);
    assert.equal(await text(page, "#sync-count"), "7/11 timed");
    assert.equal((await lineTexts(page))[2], "Every sign says slow, I can't stay");
    const saved = await waitForSave(page, (p) => p.lines[2].text === "Every sign says slow, I can't stay");
    assert.deepEqual(
      saved.lines.map((l: { startSec: number | null }) => l.startSec),
      [0.5, 1.2, null, 8.9, 13.0, 16.5, 20.1, 21.6, null, null, null],
    );
  });

  test("pastes lyrics into a new project, times lines by hand and loads a song", async () => {
    const page = await openPage();
    await page.click("#btn-project-menu");
    await page.click('#project-dropdown [data-action="new"]');
    await waitForCall(page, "new_project");
    await page.waitForFunction(() => document.querySelectorAll("#line-list .sline").length === 0);
    // Without a song there is nothing to align to.
    const alert = new Promise<string>((resolve) =>
      page.once("dialog", (d) => {
        resolve(d.message());
        void d.dismiss();
      }),
    );
    await page.click("#btn-autotime");
    assert.equal(await alert, "Load audio first.");

    await page.click("#btn-lyrics");
    assert.equal(await isHidden(page, "lyrics-modal"), false);
    const lyrics = "[Verse 1]\nFirst <img src=x onerror=window.__xss=1> line\nSecond line\nThird line";
    await page.fill("#lyrics-text", lyrics);
    await clearCalls(page);
    await page.click("#lyrics-import");
    await page.waitForFunction(() => document.querySelectorAll("#line-list .sline").length === 4);
    assert.deepEqual((await recorded(page, "parse_lyrics"))[0].args, { text: lyrics, lines: [] });
    assert.equal(await isHidden(page, "lyrics-modal"), true);
    assert.deepEqual(await lineTexts(page), ["Verse 1", "First <img src=x onerror=window.__xss=1> line", "Second line", "Third line"]);
    assert.equal(await page.locator("#line-list img").count(), 0);
    assert.equal(await page.evaluate(() => (window as unknown as { __xss?: number }).__xss), undefined);
    assert.ok(await page.locator("#line-list .sline").nth(0).evaluate((el) => el.classList.contains("kind-section")));

    // Stamp two lines at the playhead (the project runs at 30 fps), then nudge one.
    await page.locator("#line-list .sline").nth(1).click();
    await scrubTo(page, 45);
    assert.equal(await text(page, "#time-label"), "0:01.50");
    await page.keyboard.press("t");
    assert.ok(await page.locator("#line-list .sline").nth(2).evaluate((el) => el.classList.contains("active")));
    await scrubTo(page, 90);
    await page.keyboard.press("T");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Shift+ArrowLeft");
    assert.deepEqual(await lineTimes(page), ["—", "0:01.50", "0:02.55", "—"]);
    assert.equal(await page.locator("#sync-regions .region:not(.untimed)").count(), 2);
    assert.equal(await text(page, "#sync-count"), "2/4 timed");

    const saved = await waitForSave(page, (p) => p.lines[2].startSec === 2.55);
    assert.deepEqual(
      saved.lines.map((l: { startSec: number | null }) => l.startSec),
      [null, 1.5, 2.55, null],
    );
    await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Saved");

    // Ten quick keystrokes in the title save once, after the wait.
    await clearCalls(page);
    await page.evaluate(() => {
      const field = document.getElementById("title") as HTMLInputElement;
      field.value = "";
      for (const c of "Night Ride") {
        field.value += c;
        field.dispatchEvent(new Event("input", { bubbles: true }));
      }
    });
    assert.equal((await waitForCall(page, "save_project"))[0].args.project.title, "Night Ride");
    await page.waitForTimeout(700);
    assert.equal((await recorded(page, "save_project")).length, 1);

    // Backspace clears the selected line's time.
    await page.keyboard.press("Backspace");
    assert.deepEqual(await lineTimes(page), ["—", "0:01.50", "—", "—"]);

    // Loading a song sends its bytes and names it in the audio tab.
    await clearCalls(page);
    const song = wav(2);
    await page.setInputFiles("#audio-file", { name: "tone.wav", mimeType: "audio/wav", buffer: song });
    const imported = await waitForCall(page, "import_audio_bytes");
    assert.equal(imported[0].args.name, "tone.wav");
    assert.equal(imported[0].args.bytes.length, song.length);
    await page.click('#inspector-tabs [data-tab="audio"]');
    await page.waitForSelector("#inspector-body .media-name");
    assert.equal(await page.locator("#inspector-body .media-name").first().textContent(), "♪ tone.wav");
    await waitForCall(page, "waveform_range");
    await page.context().close();
  });

  test("an emptied lyrics box is refused with the back end's reason, the lines and their times kept", async () => {
    const page = await openPage();
    const [texts, times] = [await lineTexts(page), await lineTimes(page)];
    await clearCalls(page);
    let message = "";
    page.once("dialog", (d) => {
      message = d.message();
      void d.accept();
    });
    await page.click("#btn-lyrics");
    await page.fill("#lyrics-text", "  \n[]\n");
    await page.click("#lyrics-import");
    for (let i = 0; i < 100 && !message; i++) await page.waitForTimeout(50);
    assert.equal(message, "Lyrics import failed: no lyric lines parsed from the input");
    assert.equal(await isHidden(page, "lyrics-modal"), false); // the text stays to be mended
    assert.deepEqual([await lineTexts(page), await lineTimes(page)], [texts, times]);
    await page.waitForTimeout(800); // past the autosave delay
    assert.deepEqual(await recorded(page, "save_project"), []);
    await page.context().close();
  });

  test("picks components from the grid and changes settings", async () => {
    const page = await openPage();
    assert.equal(await text(page, '#inspector-tabs .tab.active'), "Template");
    assert.equal(await text(page, "#inspector-body .cs-name"), "Karaoke Sweep");

    await page.click("#inspector-body .current-style");
    await page.waitForSelector("#inspector-body .picker-grid");
    assert.equal(await page.locator(".pick-card").count(), 8);
    assert.equal(await text(page, ".picker-count"), "8");
    assert.equal(await page.locator(".pick-card.active").getAttribute("data-id"), "karaoke-sweep");
    await waitForCall(page, "render_thumbnail");
    await clearCalls(page);
    await page.click('.pick-card[data-id="neon-pulse"]');
    assert.equal(await page.locator(".pick-card.active").getAttribute("data-id"), "neon-pulse");
    // The new template re-renders the preview at once.
    const renders = await waitForCall(page, "preview_render");
    assert.equal(renders.at(-1)?.args.project.templateId, "neon-pulse");
    await page.keyboard.press("Escape");
    await page.waitForSelector("#inspector-body .cs-name");
    assert.equal(await text(page, "#inspector-body .cs-name"), "Neon Pulse");

    const scale = (await settingRow(page, "Font scale")).locator('input[type="range"]');
    await scale.evaluate((el) => {
      (el as HTMLInputElement).value = "1.3";
      el.dispatchEvent(new Event("input", { bubbles: true }));
    });
    const uppercase = (await settingRow(page, "Uppercase")).locator('input[type="checkbox"]');
    await uppercase.uncheck();
    await page.click('#inspector-tabs [data-tab="project"]');
    await (await settingRow(page, "Frame rate")).locator("select").selectOption("24");
    assert.equal(await page.locator("#scrub").getAttribute("max"), String(48 * 24 - 1));
    await (await settingRow(page, "Resolution")).locator("select").selectOption("1080x1920");
    assert.ok(await page.evaluate(() => document.body.classList.contains("proj-vertical")));
    assert.equal(await page.locator("#canvas-format .fmt-btn.active").getAttribute("data-size"), "1080x1920");

    const saved = await waitForSave(page, (p) => p.width === 1080);
    assert.equal(saved.templateId, "neon-pulse");
    assert.equal(saved.templateConfig.fontScale, 1.3);
    assert.equal(saved.templateConfig.uppercase, false);
    assert.equal(saved.templateConfig.accentColor, "#f472b6"); // the new template's defaults
    assert.deepEqual([saved.fps, saved.width, saved.height], [24, 1080, 1920]);
    // A canvas change asks for every thumbnail again, portrait-sized.
    await page.click('#inspector-tabs [data-tab="background"]');
    const thumbs = await waitForCall(page, "render_thumbnail");
    assert.deepEqual([thumbs.at(-1)!.args.width, thumbs.at(-1)!.args.height], [180, 320]);
    await page.context().close();
  });

  test("damaged songs, pictures and videos are refused with a message, a song the editor cannot play says so, and a file gone is named", async () => {
    const page = await openPage();
    const dialogs = dismissedDialogs(page);
    // The library answers as the real one does: a sound it cannot read is 0 s
    // long; a picture or video it cannot read fails with the probe's message.
    await page.evaluate(() => {
      window.__fake.commands.import_backdrop_image_bytes = () => {
        throw "video stream has zero dimensions";
      };
      window.__fake.commands.import_backdrop_bytes = () => {
        throw "no video stream";
      };
    });
    const junk = Buffer.from("not a song, not a picture, not a video");
    const cases = [
      { input: "#audio-file", name: "song.mp3", says: "Music import failed: no sound could be read from song.mp3: it is damaged or not an audio file" },
      { input: "#bg-sound-file", name: "rain.wav", says: "Background sound import failed: no sound could be read from rain.wav: it is damaged or not an audio file" },
      { input: "#backdrop-image-file", name: "photo.png", says: "Backdrop import failed: photo.png could not be read as a picture (video stream has zero dimensions)" },
      { input: "#backdrop-file", name: "clip.mp4", says: "Backdrop import failed: clip.mp4 could not be read as a video (no video stream)" },
    ];
    for (const c of cases) {
      await page.setInputFiles(c.input, { name: c.name, mimeType: "application/octet-stream", buffer: junk });
      await until(() => dialogs.length > 0);
      assert.equal(dialogs.shift(), c.says);
    }
    // The project keeps its song and gets no backdrop or background sound; nothing is saved.
    await page.waitForTimeout(700);
    assert.equal((await recorded(page, "save_project")).length, 0);
    await page.click('#inspector-tabs [data-tab="audio"]');
    assert.deepEqual(await page.locator("#inspector-body .media-name").allTextContents(), ["♪ midnight-drive.wav", "None"]);
    assert.equal(await text(page, "#sync-time .dim"), " / 0:48.00");
    await page.click('#inspector-tabs [data-tab="background"]');
    assert.equal(await page.locator("#inspector-body .media-name").first().textContent(), "None");

    // A song the library reads but the web view cannot play: Play says so.
    await page.evaluate(() => {
      window.__fake.commands.import_audio_bytes = (a) => {
        window.__fake.assets.set("x.m4a", new Uint8Array(0)); // the library keeps the file it took
        return { name: a.name, assetId: "x.m4a", durationSec: 5 };
      };
    });
    await page.setInputFiles("#audio-file", { name: "song.m4a", mimeType: "audio/mp4", buffer: junk });
    await page.click('#inspector-tabs [data-tab="audio"]');
    await page.waitForFunction(() => document.querySelector("#inspector-body .media-name")?.textContent === "♪ song.m4a");
    await page.click("#btn-play");
    await until(() => dialogs.length > 0);
    // The format by its name; the system's own words (in brackets before) mean nothing to the user.
    const refusal = dialogs.shift()!;
    assert.match(refusal, /^The song cannot be played in the editor: the system has no decoder for AAC \(in an M4A file\) audio\./);
    assert.doesNotMatch(refusal, /Error|NotSupported|MEDIA_ERR|GStreamer/i);
    assert.equal(await text(page, "#btn-play"), "▶");

    // A file gone by the time it is read fails in the web view's words, which name neither it nor what happened.
    await page.evaluate(() => {
      File.prototype.arrayBuffer = () => Promise.reject(new DOMException("The object can not be found here.", "NotFoundError"));
    });
    await clearCalls(page);
    await page.setInputFiles("#audio-file", { name: "My Song (final).mp3", mimeType: "audio/mpeg", buffer: junk });
    await until(() => dialogs.length > 0);
    assert.equal(dialogs.shift(), "Music import failed: My Song (final).mp3 was not found: it may have been moved, renamed or deleted");
    assert.equal((await recorded(page, "import_audio_bytes")).length, 0);
    await page.context().close();
  });

  test("exports the song and a line range with progress from the back end's events", async () => {
    const page = await openPage();
    // The back end answers at once; the test plays the events.
    await page.evaluate(() => {
      window.__fake.commands.export_video_cmd = (args) => args.outPath;
    });
    await page.click("#btn-export");
    const started = await waitForCall(page, "export_video_cmd");
    assert.deepEqual((await recorded(page, "save-dialog"))[0].args, {
      title: "Export video to…",
      defaultPath: "Midnight-Drive.mp4",
      filters: [{ name: "MP4 video", extensions: ["mp4"] }],
    });
    assert.equal(started[0].args.outPath, "/home/you/Videos/Midnight-Drive.mp4");
    assert.equal(started[0].args.startLineId, null);
    assert.equal(started[0].args.endLineId, null);
    assert.equal(started[0].args.project.title, "Midnight Drive");
    assert.equal(await isHidden(page, "export-panel"), false);
    assert.equal(await text(page, "#export-label"), "Starting…");

    await emit(page, "render_progress", { done: 50, total: 200 });
    assert.equal(await text(page, "#export-label"), "Rendering 50/200");
    assert.equal(await page.locator("#export-fill").evaluate((el) => (el as HTMLElement).style.width), "25%");
    await emit(page, "render_done", { path: "/home/you/Videos/Midnight-Drive.mp4", encoder: "libx264", frames: 200, muxedAudio: true });
    assert.equal(await text(page, "#export-label"), "Done (libx264) → /home/you/Videos/Midnight-Drive.mp4");
    assert.equal(await page.locator("#export-fill").evaluate((el) => (el as HTMLElement).style.width), "100%");
    const failedLook = () => page.locator("#export-panel").evaluate((el) => el.classList.contains("failed"));
    assert.equal(await failedLook(), false);
    // Every frame counted, then the export fails: the full bar shows the failure.
    await emit(page, "render_progress", { done: 200, total: 200 });
    await emit(page, "render_error", "disk full");
    assert.equal(await text(page, "#export-label"), "Export failed: disk full");
    assert.equal(await isHidden(page, "export-panel"), false);
    assert.equal(await failedLook(), true);
    await emit(page, "render_progress", { done: 1, total: 200 });
    assert.equal(await failedLook(), false);

    // Rows 3 to 7 as the range.
    const rows = page.locator("#line-list .sline");
    await rows.nth(2).click();
    await rows.nth(6).click({ modifiers: ["Shift"] });
    assert.equal(await text(page, "#range-text"), "Export lines 3–7");
    assert.equal(await text(page, "#btn-export"), "Export Range");
    assert.equal(await page.locator("#line-list .sline.in-range").count(), 5);
    const ids = await page.evaluate(() => [...window.__fake.library.values()].find((p) => p.title === "Midnight Drive"));
    const lineIds = (ids as unknown as { lines: Array<{ id: string }> }).lines.map((l) => l.id);
    await clearCalls(page);
    await page.click("#btn-export");
    const ranged = await waitForCall(page, "export_video_cmd");
    const dialog = (await recorded(page, "save-dialog"))[0].args;
    assert.equal(dialog.title, "Export lines 3–7 to…");
    assert.equal(dialog.defaultPath, "Midnight-Drive-lines-3-7.mp4");
    assert.equal(ranged[0].args.startLineId, lineIds[2]);
    assert.equal(ranged[0].args.endLineId, lineIds[6]);
    assert.equal(await text(page, "#export-label"), "Starting…");
    assert.equal(await failedLook(), false);
    await page.keyboard.press("Escape");
    assert.equal(await text(page, "#btn-export"), "Export");
    assert.equal(await isHidden(page, "range-pill"), true);
    await page.context().close();
  });

  test("auto-times the lyrics with progress from the alignment events", async () => {
    const page = await openPage();
    // The song's bytes reach the page shortly after boot.
    await waitForCall(page, "read_asset_bytes");
    await page.waitForTimeout(300);
    await page.evaluate(() => {
      window.__fake.commands.align = () =>
        new Promise((resolve) => {
          (window as unknown as { __finishAlign: (v: unknown) => void }).__finishAlign = resolve;
        });
    });
    await clearCalls(page);
    await page.click("#sync-autotime");
    const aligned = await waitForCall(page, "align");
    assert.deepEqual(
      { language: aligned[0].args.language, separate: aligned[0].args.separate, device: aligned[0].args.device },
      { language: "", separate: true, device: "" },
    );
    assert.equal(await isHidden(page, "align-panel"), false);
    assert.equal(await text(page, "#align-label"), "Starting the alignment engine…");
    assert.ok(await page.locator("#align-fill").evaluate((el) => el.classList.contains("indeterminate")));
    assert.match((await text(page, "#align-elapsed")) ?? "", /^0:\d\d$/);
    const button = page.locator("#btn-autotime");
    assert.equal(await button.textContent(), "Auto-timing…");
    assert.ok(await button.isDisabled());
    assert.ok(await button.evaluate((el) => el.classList.contains("busy")));

    await emit(page, "model_download_progress", { kind: "model_download", stage: "start", model: "large-v3" });
    assert.equal(await text(page, "#align-label"), "Downloading large-v3 model…");
    assert.match((await text(page, "#align-note")) ?? "", /^First run only/);
    await emit(page, "model_download_progress", { kind: "model_download", stage: "done", model: "large-v3" });
    assert.equal(await text(page, "#align-note"), "");
    await emit(page, "align_progress", { stage: "align", fraction: 0.5, message: "Aligning words… 50%" });
    assert.equal(await text(page, "#align-label"), "Aligning words… 50%");
    assert.equal(await page.locator("#align-fill").evaluate((el) => (el as HTMLElement).style.width), "50%");
    assert.ok(!(await page.locator("#align-fill").evaluate((el) => el.classList.contains("indeterminate"))));
    await emit(page, "align_progress", { stage: "separate" });
    assert.equal(await text(page, "#align-label"), "separate");
    // One run at a time.
    await page.click("#sync-autotime");
    await page.waitForTimeout(50);
    assert.equal((await recorded(page, "align")).length, 1);

    const lines: Array<{ id: string }> = aligned[0].args.project.lines;
    await page.evaluate(
      ([a, b]) => (window as unknown as { __finishAlign: (v: unknown) => void }).__finishAlign({ [a]: 1.23456, [b]: 30 }),
      [lines[1].id, lines[10].id] as const,
    );
    await page.waitForFunction(() => document.getElementById("align-label")?.textContent === "Auto-timed 2 lines");
    const times = await lineTimes(page);
    assert.equal(times[1], "0:01.23");
    assert.equal(times[10], "0:30.00");
    assert.equal(times[2], "0:04.80"); // lines the answer leaves out keep their times
    assert.equal(await button.textContent(), "✨ Auto-time");
    assert.ok(!(await button.isDisabled()));
    assert.ok(!(await button.evaluate((el) => el.classList.contains("busy"))));
    const saved = (await waitForCall(page, "save_project"))[0].args.project;
    assert.equal(saved.lines[1].startSec, 1.235);
    assert.equal(saved.lines[10].startSec, 30);
    await page.waitForFunction(() => document.getElementById("align-panel")?.classList.contains("hidden"), undefined, { timeout: 5000 });
    await page.context().close();
  });

  test("a failed auto-time says why; without the service it leads with timing by hand, the detail below", async () => {
    const cases = [
      { error: "alignment failed: CUDA out of memory", handHint: false },
      { error: "alignment request failed: Timeout was reached", handHint: false },
      { error: "bad align response: invalid align::AlignResponse: expected a JSON object", handHint: false },
      {
        error: "No bundled Python interpreter found (align-service/runtime/python). Build it with align-service/setup-runtime.sh, or set BRUMEL_ALIGN_PYTHON for dev.",
        handHint: true,
      },
      { error: "BRUMEL_ALIGN_SCRIPT does not exist: /opt/x.py", handHint: true },
      { error: "alignment sidecar did not become healthy on port 4100 within 120s", handHint: true },
    ];
    const page = await openPage();
    await waitForCall(page, "read_asset_bytes");
    await page.waitForTimeout(300);
    for (const { error, handHint } of cases) {
      await page.evaluate((e) => {
        window.__fake.commands.align = () => Promise.reject(e);
      }, error);
      await page.click("#sync-autotime");
      await page.waitForFunction(() => !(document.getElementById("btn-autotime") as HTMLButtonElement).disabled);
      if (handHint) {
        assert.match((await text(page, "#align-label")) ?? "", /^Auto-timing needs the external alignment service.* time the lines by hand/, error);
        assert.equal(await text(page, "#align-note"), `Details: ${error}`, error);
      } else {
        assert.equal(await text(page, "#align-label"), `Auto-time failed: ${error}`, error);
        assert.equal(await text(page, "#align-note"), "", error);
      }
      assert.equal(await isHidden(page, "align-dismiss"), false, error);
    }
    await page.context().close();
  });

  test("times from an alignment that ends after a switch are saved into the aligned project", async () => {
    const page = await openPage();
    await waitForCall(page, "read_asset_bytes");
    await page.waitForTimeout(300);
    await page.evaluate(() => {
      window.__fake.commands.align = () =>
        new Promise((resolve) => {
          (window as unknown as { __finishAlign: (v: unknown) => void }).__finishAlign = resolve;
        });
    });
    await page.click("#btn-autotime");
    const aligned = (await waitForCall(page, "align"))[0].args.project;
    await page.click("#btn-project-menu");
    await page.click('#project-dropdown [data-action="new"]');
    await page.waitForFunction(() => document.querySelectorAll("#line-list .sline").length === 0);
    await clearCalls(page);
    await page.evaluate(
      (id) => (window as unknown as { __finishAlign: (v: unknown) => void }).__finishAlign({ [id]: 2.5 }),
      aligned.lines[1].id,
    );
    const saved = (await waitForCall(page, "save_project"))[0].args.project;
    assert.equal(saved.id, aligned.id);
    assert.equal(saved.lines[1].startSec, 2.5);
    assert.equal((await lineTexts(page)).length, 0); // the open project is untouched
    await page.context().close();
  });

  test("a legacy import and a saved copy first save the edit still waiting", async () => {
    const page = await openPage();
    const firstId = await page.evaluate(() => [...window.__fake.library.values()].find((p) => p.title === "Midnight Drive")!.id);
    await clearCalls(page);
    const legacy = { title: "Old <i>song</i>", lines: [{ text: "<b>bold?</b>", kind: "verse", startSec: 1, endSec: null }] };
    // The file is chosen while the title edit waits for its autosave.
    await editTitleThen(
      page,
      "Midnight Drive v2",
      `const input = document.getElementById("legacy-file");
       const files = new DataTransfer();
       files.items.add(new File([${JSON.stringify(JSON.stringify(legacy))}], "old.json", { type: "application/json" }));
       input.files = files.files;
       input.dispatchEvent(new Event("change"));`,
    );
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Old <i>song</i>");
    assert.deepEqual(await lineTexts(page), ["<b>bold?</b>"]);
    assert.equal(await page.locator("#line-list b").count(), 0);
    // The imported project is saved after the usual wait; the edit went out before it.
    const imported = await waitForSave(page, (p) => p.title === "Old <i>song</i>");
    const saves = (await recorded(page, "save_project")).map((c) => [c.args.project.id, c.args.project.title]);
    assert.deepEqual(saves, [
      [firstId, "Midnight Drive v2"],
      [imported.id, "Old <i>song</i>"],
    ]);

    // Save a copy while an edit waits: the edit is saved, then copied.
    await clearCalls(page);
    page.once("dialog", (d) => {
      assert.equal(d.message(), "Save a copy as:");
      assert.equal(d.defaultValue(), "Old song, edited copy");
      void d.accept("Copy A");
    });
    await editTitleThen(
      page,
      "Old song, edited",
      `window.dispatchEvent(new KeyboardEvent("keydown", { key: "S", ctrlKey: true, shiftKey: true, cancelable: true }));`,
    );
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Copy A");
    const [save, copy, ...rest] = await recorded(page);
    assert.deepEqual(rest, []);
    assert.deepEqual([save.command, save.args.project.id, save.args.project.title], ["save_project", imported.id, "Old song, edited"]);
    assert.deepEqual([copy.command, copy.args.title, copy.args.project.title], ["duplicate_project", "Copy A", "Old song, edited"]);
    assert.equal(await text(page, "#save-status"), "Saved");

    // Cancelling the prompt sends nothing.
    await clearCalls(page);
    page.once("dialog", (d) => void d.dismiss());
    await page.keyboard.press("Control+Shift+S");
    await page.waitForTimeout(100);
    assert.deepEqual(await recorded(page), []);
    await page.context().close();
  });

  test("a project whose edits cannot be saved is not replaced", async () => {
    const page = await openPage();
    await page.evaluate(() => {
      const fake = window.__fake as typeof window.__fake & { realSave?: unknown };
      fake.realSave = fake.commands.save_project;
      fake.commands.save_project = () => {
        throw "disk full";
      };
    });
    const alerts = dismissedDialogs(page);
    await editTitleThen(page, "Unsaved title", `document.querySelector('#project-dropdown [data-action="new"]').click();`);
    await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Save failed");
    await waitForCall(page, "new_project");
    await page.waitForTimeout(100);
    assert.deepEqual(alerts, ["Project action failed: the open project could not be saved: disk full"]);
    assert.equal(await page.inputValue("#title"), "Unsaved title");
    assert.equal((await lineTexts(page)).length, 11);

    // No autosave waits any more, but the edit is still unsaved: a legacy import tries again.
    const legacy = Buffer.from(JSON.stringify({ title: "Old", lines: [] }));
    await page.setInputFiles("#legacy-file", { name: "old.json", mimeType: "application/json", buffer: legacy });
    await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Save failed");
    await waitForCall(page, "save_project", 2);
    await page.waitForTimeout(100);
    assert.equal(alerts[1], "Legacy import failed: the open project could not be saved: disk full");
    assert.equal(await page.inputValue("#title"), "Unsaved title");

    // Once saving works again the import goes ahead, after the edit is in the library.
    await page.evaluate(() => {
      const fake = window.__fake as typeof window.__fake & { realSave?: (args: Record<string, any>) => unknown };
      fake.commands.save_project = fake.realSave!;
    });
    await page.setInputFiles("#legacy-file", { name: "old.json", mimeType: "application/json", buffer: legacy });
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Old");
    const titles = await page.evaluate(() => [...window.__fake.library.values()].map((p) => p.title));
    assert.ok(titles.includes("Unsaved title"), titles.join("|"));
    assert.equal(alerts.length, 2);
    await page.context().close();
  });

  test("a save refused because the project changed elsewhere asks in a dialog naming the project: Reload, Save a copy or Cancel", async () => {
    const page = await openPage();
    const id = await changedElsewhere(page);
    const browserDialogs = dismissedDialogs(page);
    const visibleButtons = () => page.locator("#conflict-modal .actions button:not(.hidden)").allTextContents();

    // Cancelled: the edit stays open, the status says why, and further autosaves do not ask again.
    await editTitleThen(page, "Mine", "");
    await page.waitForSelector("#conflict-modal:not(.hidden)");
    const says = (await text(page, "#conflict-text"))!;
    assert.match(says, /^"Mine" was changed by another program/);
    assert.ok(!says.includes(id) && !says.includes("load it again"), says);
    assert.deepEqual(await visibleButtons(), ["Cancel", "Save a copy", "Reload"]);
    assert.equal(await text(page, "#save-status"), "Save failed");
    await page.click("#conflict-cancel");
    assert.equal(await isHidden(page, "conflict-modal"), true);
    assert.equal(await page.inputValue("#title"), "Mine");
    await editTitleThen(page, "Mine again", "");
    await waitForCall(page, "save_project", 2);
    await page.waitForTimeout(100);
    assert.equal(await isHidden(page, "conflict-modal"), true);

    // A save by hand asks again; Reload puts the library's version in place of the open one.
    await clearCalls(page);
    await page.click("#btn-save");
    await page.click("#conflict-reload");
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Changed elsewhere");
    assert.equal(await text(page, "#save-status"), "Saved");
    assert.deepEqual((await recorded(page, "load_project")).map((c) => c.args.id), [id]);
    assert.deepEqual(browserDialogs, []);
    await page.context().close();
  });

  test("a project changed elsewhere neither blocks opening another nor saving a copy of the edits", async () => {
    const page = await openPage();
    const [openId, otherId] = await page.evaluate(() => {
      const all = [...window.__fake.library.values()];
      return [all.find((p) => p.title === "Midnight Drive")!.id, all.find((p) => p.title !== "Midnight Drive")!.id];
    });
    const otherTitle = await page.evaluate((id) => window.__fake.library.get(id)!.title, otherId);
    // The library refuses every save of the open project, as when the command line changed it.
    await page.evaluate((pid) => {
      const fake = window.__fake;
      const realSave = fake.commands.save_project;
      fake.commands.save_project = (a) => {
        if (a.project.id === pid) {
          throw `project "${pid}" was changed by another program since it was loaded; nothing was saved (load it again and repeat the change)`;
        }
        return realSave(a);
      };
    }, openId);
    const dialogs: string[] = [];
    page.on("dialog", (d) => {
      dialogs.push(`${d.type()}: ${d.message().split("\n")[0]}`);
      void (d.type() === "prompt" ? d.accept("Kept here") : d.dismiss());
    });
    const openFromMenu = async (title: string) => {
      await page.click("#btn-project-menu");
      await page.click('#project-dropdown [data-action="open"]');
      await page.waitForSelector("#open-list .open-row");
      await page.locator("#open-list .open-main", { hasText: title.slice(0, 8) }).click();
    };

    // An edit here is refused and the dialog cancelled; opening another project asks
    // again, now offering to keep the edits as a copy or drop them. Cancel stays.
    await editTitleThen(page, "My edit", "");
    await page.click("#conflict-cancel");
    await openFromMenu(otherTitle);
    await page.waitForSelector("#conflict-modal:not(.hidden)");
    assert.deepEqual(await page.locator("#conflict-modal .actions button:not(.hidden)").allTextContents(), [
      "Cancel",
      "Discard my changes",
      "Save a copy",
    ]);
    await page.click("#conflict-cancel");
    await page.waitForFunction(() => document.getElementById("open-modal")!.classList.contains("hidden"));
    assert.equal(await page.inputValue("#title"), "My edit");

    // Save a copy keeps the edits as a new project, then the other project opens.
    await openFromMenu(otherTitle);
    await page.click("#conflict-copy");
    await page.waitForFunction((t) => (document.getElementById("title") as HTMLInputElement).value === t, otherTitle);
    const [copy] = await recorded(page, "duplicate_project");
    assert.equal(copy.args.project.title, "My edit");
    assert.equal(copy.args.title, "Kept here");

    // Back on the refused project with a new edit: Discard my changes opens the other one.
    await openFromMenu("Midnight Drive");
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Midnight Drive");
    await editTitleThen(page, "Dropped edit", "");
    await page.click("#conflict-cancel");
    await openFromMenu(otherTitle);
    await page.click("#conflict-discard");
    await page.waitForFunction((t) => (document.getElementById("title") as HTMLInputElement).value === t, otherTitle);
    assert.equal(await page.evaluate((id) => window.__fake.library.get(id)!.title, openId), "Midnight Drive");
    assert.deepEqual(dialogs.filter((d) => !d.startsWith("prompt")), []);
    await page.context().close();
  });

  test("lines not yet timed have a region where the video shows them, marked as not timed", async () => {
    const page = await openPage();
    // Without a song the project is 10 s long; one line timed at 4 s, three not.
    const lines = [
      { text: "Before", kind: "verse", startSec: null, endSec: null },
      { text: "Timed", kind: "verse", startSec: 4, endSec: null },
      { text: "After", kind: "verse", startSec: null, endSec: null },
      { text: "Last", kind: "verse", startSec: null, endSec: null },
    ];
    const legacy = Buffer.from(JSON.stringify({ title: "Spread", lines }));
    await page.setInputFiles("#legacy-file", { name: "spread.json", mimeType: "application/json", buffer: legacy });
    await page.waitForFunction(() => document.querySelectorAll("#sync-regions .region").length === 4);
    const regions = await page.locator("#sync-regions .region").evaluateAll((els) =>
      els.map((el) => ({
        line: Number((el as HTMLElement).dataset.line),
        untimed: el.classList.contains("untimed"),
        left: parseFloat((el as HTMLElement).style.left),
        width: parseFloat((el as HTMLElement).style.width),
        title: (el as HTMLElement).dataset.tip ?? "",
      })),
    );
    const pps = regions[1].left / 4;
    assert.ok(pps > 0);
    // The video's spreading: an untimed line comes up 2 s before the next timed
    // start (or the song's end) and stays until the next line comes up.
    const seconds = regions.map((r) => [r.line, r.untimed, +(r.left / pps).toFixed(2), +(r.width / pps).toFixed(2)]);
    assert.deepEqual(seconds, [
      [0, true, 2, 2],
      [1, false, 4, 2],
      [2, true, 6, +(Math.max(2, pps / 30) / pps).toFixed(2)], // on screen one frame, then "Last" takes over
      [3, true, 6, 4],
    ]);
    assert.match(regions[0].title, /^Before\nNot timed: shown 0:02\.00 → 0:04\.00$/);
    assert.match(regions[1].title, /^Timed\n0:04\.00 → 0:06\.00$/);

    // Timing a line turns its region into a timed one where it was stamped.
    await page.locator("#line-list .sline").nth(3).click();
    await scrubTo(page, 240);
    await page.keyboard.press("t");
    const last = page.locator('#sync-regions .region[data-line="3"]');
    assert.equal(await last.evaluate((el) => el.classList.contains("untimed")), false);
    assert.equal(Math.round(parseFloat((await last.evaluate((el) => (el as HTMLElement).style.left))) / pps), 8);
    await page.context().close();
  });

  test("Replace… takes a video in place of a photo and a photo in place of a video", async () => {
    const page = await openPage();
    await page.click('#inspector-tabs [data-tab="background"]');
    const junk = Buffer.from("bytes");
    await page.setInputFiles("#backdrop-image-file", { name: "photo.jpg", mimeType: "image/jpeg", buffer: junk });
    await page.waitForFunction(() => document.querySelector("#inspector-body .media-name")?.textContent === "🖼 photo.jpg");
    const replaceWith = async (name: string, mimeType: string) => {
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.locator("#inspector-body .media-row button", { hasText: "Replace…" }).click(),
      ]);
      // One chooser offers both kinds, whatever the backdrop being replaced.
      assert.equal(await chooser.element().getAttribute("accept"), "video/*,image/*");
      await chooser.setFiles({ name, mimeType, buffer: junk });
    };
    await replaceWith("clip.mp4", "video/mp4");
    const video = await waitForSave(page, (p) => p.backgroundVideo?.name === "clip.mp4");
    assert.equal(video.backgroundVideo.kind, "video");
    assert.equal(video.backgroundVideo.durationSec, 12);
    assert.equal(await page.locator("#inspector-body .media-name").first().textContent(), "🎬 clip.mp4");
    await replaceWith("still.png", "image/png");
    const still = await waitForSave(page, (p) => p.backgroundVideo?.name === "still.png");
    assert.equal(still.backgroundVideo.kind, "image");
    await page.context().close();
  });

  test("timing edits on thousands of lines update the kept rows and regions in place", async () => {
    const page = await openPage();
    // 2000 lines, the first 1000 timed, in a project without a song (10 s at 30 fps).
    const lines = Array.from({ length: 2000 }, (_, i) => ({
      text: `Line ${i}`,
      kind: "verse",
      startSec: i < 1000 ? i * 0.004 : null,
      endSec: null,
    }));
    const legacy = Buffer.from(JSON.stringify({ title: "Many", lines }));
    await page.setInputFiles("#legacy-file", { name: "many.json", mimeType: "application/json", buffer: legacy });
    await page.waitForFunction(() => document.getElementById("line-list")!.children.length === 2000);
    assert.equal(await text(page, "#sync-count"), "1000/2000 timed");
    assert.equal(await page.locator("#sync-regions .region:not(.untimed)").count(), 1000);
    // Mark two untouched nodes: an edit elsewhere must keep them.
    await page.evaluate(() => {
      (document.getElementById("line-list")!.children[1500] as any).__kept = true;
      (document.getElementById("sync-regions")!.children[10] as any).__kept = true;
    });

    // Stamp line 1001 (index 1000) at 5 s.
    await page.locator("#line-list .sline").nth(1000).click();
    await scrubTo(page, 150);
    await page.keyboard.press("t");
    const row = (i: number) => page.locator("#line-list .sline").nth(i);
    assert.equal(await row(1000).locator(".ln-time").textContent(), "0:05.00");
    assert.match((await row(1000).getAttribute("class"))!, /\btimed\b/);
    assert.match((await row(1001).getAttribute("class"))!, /\bactive\b/);
    assert.doesNotMatch((await row(1000).getAttribute("class"))!, /\bactive\b/);
    assert.equal(await text(page, "#sync-count"), "1001/2000 timed");
    const stamped = page.locator('#sync-regions .region:not(.untimed)[data-line="1000"]');
    assert.equal(await stamped.locator(".rg-label").textContent(), "Line 1000");
    assert.deepEqual(
      await page.evaluate(() => [
        (document.getElementById("line-list")!.children[1500] as any).__kept,
        (document.getElementById("sync-regions")!.children[10] as any).__kept,
      ]),
      [true, true],
    );

    // The kept rows still act on their own lines: a range, then clearing a time.
    await row(1004).click({ modifiers: ["Shift"] });
    assert.equal(await text(page, "#range-text"), "Export lines 1002–1005");
    assert.match((await row(1003).getAttribute("class"))!, /\bin-range\b/);
    await row(1000).click();
    assert.equal(await isHidden(page, "range-pill"), true);
    await page.keyboard.press("Backspace");
    assert.equal(await row(1000).locator(".ln-time").textContent(), "—");
    assert.match((await row(1000).locator(".ln-time").getAttribute("class"))!, /\bunset\b/);
    assert.equal(await page.locator("#sync-regions .region:not(.untimed)").count(), 1000);
    assert.equal(await stamped.count(), 0);

    // Fewer lines: the list shrinks to them, once the user agrees to lose the 1000 times.
    await page.click("#btn-lyrics");
    await page.fill("#lyrics-text", "One\nTwo\nThree");
    let asked = "";
    page.once("dialog", (d) => {
      asked = d.message();
      void d.accept();
    });
    await page.click("#lyrics-import");
    await page.waitForFunction(() => document.getElementById("line-list")!.children.length === 3);
    assert.match(asked, /drops the times of 1000 lines/);
    assert.deepEqual(await lineTexts(page), ["One", "Two", "Three"]);
    assert.deepEqual(await lineTimes(page), ["—", "—", "—"]);
    assert.equal(await page.locator("#sync-regions .region:not(.untimed)").count(), 0);
    assert.equal(await page.locator("#sync-regions .region.untimed").count(), 3);
    await page.context().close();
  });

  test("closing the window with a typed value still in its field saves it", async () => {
    const page = await openPage();
    await page.click('#inspector-tabs [data-tab="project"]');
    await clearCalls(page);
    // Typed, not committed: the field reports on commit.
    await page.locator("#inspector-body input.bpm").fill("96");
    await page.waitForTimeout(700);
    assert.deepEqual(await recorded(page, "save_project"), []);
    await page.evaluate(() => (window as unknown as { __sorvelBeforeClose(): Promise<void> }).__sorvelBeforeClose());
    const saves = await recorded(page, "save_project");
    assert.equal(saves.length, 1);
    assert.equal(saves[0].args.project.bpm, 96);

    // Saving by hand with the cursor still in the field saves the typed value too.
    await page.locator("#inspector-body input.bpm").fill("100");
    await page.keyboard.press("Control+S");
    await waitForCall(page, "save_project", 2);
    assert.equal((await recorded(page, "save_project"))[1].args.project.bpm, 100);
    await page.context().close();
  });

  test("a frame rate outside the list shows as itself and can be changed", async () => {
    const page = await openPage(
      `window.__fakeSetup = (f) => { for (const p of f.library.values()) if (p.title === "Midnight Drive") p.fps = 50; };`,
    );
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    await page.click('#inspector-tabs [data-tab="project"]');
    const rate = page.locator("#inspector-body select").nth(1);
    assert.equal(await rate.inputValue(), "50");
    assert.equal(await rate.locator("option:checked").textContent(), "50 fps");
    assert.equal(await page.locator("#inspector-body select").nth(0).inputValue(), "1920x1080");
    await rate.selectOption("24");
    const saved = await waitForSave(page, (p) => p.fps === 24);
    assert.equal(saved.title, "Midnight Drive");
    await page.context().close();
  });

  test("closing with edits the library refused keeps the window open once and says why", async () => {
    const refusals = [
      "disk full",
      `was changed by another program since it was loaded; nothing was saved (load it again and repeat the change)`,
    ];
    for (const refusal of refusals) {
      const page = await openPage();
      await page.evaluate((reason) => {
        window.__fake.commands.save_project = () => {
          throw reason;
        };
      }, refusal);
      const alerts: string[] = [];
      page.on("dialog", (d) => {
        if (d.type() === "alert") alerts.push(d.message());
        void d.dismiss(); // the reload question, when asked, is declined
      });
      const beforeClose = () => page.evaluate(() => (window as unknown as { __sorvelBeforeClose(): Promise<boolean> }).__sorvelBeforeClose());

      // Declined or not, the refused edit stays only here: the first close is refused.
      await editTitleThen(page, "Mine", "");
      await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Save failed");
      assert.equal(await beforeClose(), false, refusal);
      await until(() => alerts.length >= 1);
      assert.equal(alerts.length, 1, refusal);
      assert.match(alerts[0], new RegExp(`^The project could not be saved: .*${refusal.slice(0, 20)}[^]*window stays open[^]*Save a copy`));
      // Closing again without a further edit is the user's choice to drop it.
      assert.equal(await beforeClose(), true, refusal);
      // A later edit is refused once more.
      await editTitleThen(page, "Mine again", "");
      assert.equal(await beforeClose(), false, refusal);
      await until(() => alerts.length >= 2);
      assert.equal(alerts.length, 2, refusal);
      await page.context().close();
    }
    // With the edits saved the window just closes.
    const page = await openPage();
    await editTitleThen(page, "Saved one", "");
    assert.equal(await page.evaluate(() => (window as unknown as { __sorvelBeforeClose(): Promise<boolean> }).__sorvelBeforeClose()), true);
    assert.equal((await recorded(page, "save_project")).at(-1)!.args.project.title, "Saved one");
    await page.context().close();
  });

  test("the keyboard stays in an open dialog and goes back where it was when the dialog closes", async () => {
    const page = await openPage();
    for (const { modal, opener, cancel } of DIALOGS) {
      if (opener.startsWith("#project-dropdown")) await page.click("#btn-project-menu");
      await page.focus(opener);
      await page.keyboard.press("Enter");
      await page.waitForFunction((id) => !document.getElementById(id)!.classList.contains("hidden"), modal);
      const focusIn = () =>
        page.evaluate((id) => {
          const el = document.activeElement;
          return el && el !== document.body ? (document.getElementById(id)!.contains(el) ? "dialog" : el.id || el.className) : "none";
        }, modal);
      assert.equal(await focusIn(), "dialog", modal);
      // Tabbing never reaches the page behind (Load Audio, Export, …).
      for (let i = 0; i < 12; i++) {
        await page.keyboard.press("Tab");
        assert.ok(["dialog", "none"].includes(await focusIn()), `${modal}: ${await focusIn()}`);
      }
      // Its Cancel reached and pressed from the keyboard.
      for (let i = 0; i < 12 && !(await page.evaluate((c) => document.activeElement === document.querySelector(c), cancel)); i++) {
        await page.keyboard.press("Tab");
      }
      await page.keyboard.press("Enter");
      assert.equal(await isHidden(page, modal), true, modal);
      if (!opener.startsWith("#project-dropdown")) {
        assert.ok(await page.evaluate((o) => document.activeElement === document.querySelector(o), opener), modal);
      }
      // The page behind takes clicks again (a page left covered never does, so
      // the time allowed only has to outlast a busy machine).
      await page.locator("#line-list .sline").nth(2).click({ timeout: 10000 });
    }
    await page.context().close();
  });

  test("shortcuts that edit or play do nothing behind an open dialog", async () => {
    const page = await openPage();
    await page.locator("#line-list .sline").nth(3).click();
    await scrubTo(page, 200);
    const before = await lineTimes(page);
    await page.waitForTimeout(700);
    await clearCalls(page);
    for (const { modal, opener, cancel } of DIALOGS) {
      if (opener.startsWith("#project-dropdown")) await page.click("#btn-project-menu");
      await page.click(opener);
      await page.waitForFunction((id) => !document.getElementById(id)!.classList.contains("hidden"), modal);
      // The focus on the dialog's card, not in a text field.
      await page.locator(`#${modal} .card`).click({ position: { x: 5, y: 5 } });
      for (const key of ["t", "Backspace", "ArrowRight", "Shift+ArrowLeft", "ArrowDown", " "]) {
        await page.keyboard.press(key);
      }
      assert.deepEqual(await lineTimes(page), before, modal);
      assert.ok(await page.locator("#line-list .sline").nth(3).evaluate((el) => el.classList.contains("active")), modal);
      assert.equal(await text(page, "#btn-play"), "▶", modal);
      await page.click(cancel);
    }
    await page.waitForTimeout(700);
    assert.deepEqual(await recorded(page, "save_project"), []);
    // With the dialogs closed the same keys act again.
    await page.locator("#line-list .sline").nth(3).click();
    await page.keyboard.press("Backspace");
    assert.notDeepEqual(await lineTimes(page), before);
    await page.context().close();
  });

  test("a component id this build does not know shows a card named None and no settings", async () => {
    const page = await openPage(
      `window.__fakeSetup = (f) => { for (const p of f.library.values()) if (p.title === "Midnight Drive") {
         p.templateId = "gone-template"; p.backgroundId = "gone-background"; p.timeVisualId = "gone-hud"; } };`,
    );
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    for (const tab of ["template", "background", "timeVisual"]) {
      await page.click(`#inspector-tabs [data-tab="${tab}"]`);
      assert.equal(await text(page, "#inspector-body .cs-name"), "None", tab);
      const settings = "#inspector-body input:not([type=file]), #inspector-body select, #inspector-body textarea";
      assert.equal(await page.locator(settings).count(), 0, tab);
      await page.click("#inspector-body .current-style");
      assert.equal(await page.locator(".pick-card.active").count(), 0, tab);
      await page.click(".picker-head .btn");
    }
    await page.context().close();
  });

  test("playback with many timed lines lays out only what it changes", async () => {
    const page = await openPage();
    // (The writes are checked, not the time taken: a few hundred regions show it.)
    const lines = Array.from({ length: 400 }, (_, i) => ({ text: `Line ${i}`, kind: "verse", startSec: i * 0.02, endSec: null }));
    await page.setInputFiles("#legacy-file", { name: "many.json", mimeType: "application/json", buffer: Buffer.from(JSON.stringify({ title: "Many", lines })) });
    await page.waitForFunction(() => document.querySelectorAll("#sync-regions .region").length === 400);
    await page.waitForSelector("#inspector-body .cs-thumb[src]"); // arrives once, not per frame
    // The import's autosave is not what is measured here: let it finish first.
    await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Saved");
    await page.keyboard.press("Space");
    await page.waitForTimeout(300);
    // Each frame moves the playhead, the scrub bar and the two time readouts. A
    // write elsewhere, or into a box whose size follows its content, makes the
    // browser lay out the timing strip again, with every region and row in it.
    await page.evaluate(() => {
      const targets = new Set<Node>();
      const observer = new MutationObserver((records) => records.forEach((r) => targets.add(r.target)));
      observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
      (window as unknown as { __watch: unknown }).__watch = { targets, observer };
    });
    // A save while the song plays writes the save status: that must lay out
    // nothing but the status itself.
    await page.waitForTimeout(300);
    await page.keyboard.press("Control+s");
    await page.waitForTimeout(700);
    const written = await page.evaluate(() => {
      const { targets, observer } = (window as unknown as { __watch: { targets: Set<Node>; observer: MutationObserver } }).__watch;
      observer.disconnect();
      const laidOutAlone = (el: Element) => {
        const contain = getComputedStyle(el).contain;
        const sized = contain === "strict" || (contain.includes("size") && contain.includes("layout"));
        const parentDisplay = el.parentElement ? getComputedStyle(el.parentElement).display : "";
        return sized && !/flex|grid/.test(parentDisplay); // flex and grid items are laid out by their container
      };
      const where = (node: Node) => {
        const el = node instanceof Element ? node : node.parentElement!;
        if (el.id === "sync-playhead") return null; // positioned: moving it lays out nothing else
        for (let at: Element | null = el; at; at = at.parentElement) if (laidOutAlone(at)) return null;
        return el.id || el.className || el.tagName;
      };
      return {
        scrubAlone: laidOutAlone(document.getElementById("scrub")!),
        frame: Number((document.getElementById("scrub") as HTMLInputElement).value),
        outside: [...targets].map(where).filter((w) => w !== null),
        count: targets.size,
        statusWritten: [...targets].some((t) => (t instanceof Element ? t : t.parentElement)?.id === "save-status"),
      };
    });
    await page.keyboard.press("Space");
    assert.ok(written.frame > 0 && written.count > 0, "playback ran");
    assert.ok(written.scrubAlone, "the scrub bar is laid out on its own");
    assert.ok(written.statusWritten, "the save by hand wrote the status");
    assert.deepEqual(written.outside, []);
    await page.context().close();
  });

  test("frames asked while playing say so, and stopping asks for the paused frame", async () => {
    const page = await openPage();
    // A new project has no song: the clock plays it.
    await page.click("#btn-project-menu");
    await page.click('#project-dropdown [data-action="new"]');
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Untitled");
    await page.waitForTimeout(200);
    await clearCalls(page);
    await page.keyboard.press("Space");
    await page.waitForFunction(() => window.__fake.calls.filter((c) => c.command === "preview_render").length >= 3);
    await page.keyboard.press("Space");
    const stopped = Number(await page.inputValue("#scrub"));
    await page.waitForFunction(
      (f) => window.__fake.calls.some((c, i, all) => c.command === "preview_render" && !c.args.playing && c.args.frame === f && i > 0 && all.slice(0, i).some((p) => p.args.playing)),
      stopped,
    );
    const renders = await recorded(page, "preview_render");
    assert.ok(renders.slice(0, -1).every((r) => r.args.playing === true), JSON.stringify(renders.map((r) => r.args.playing)));
    assert.deepEqual([renders.at(-1)!.args.frame, renders.at(-1)!.args.playing], [stopped, false]);
    await page.context().close();
  });

  test("very long titles and lyric lines stay inside their rows", async () => {
    const page = await openPage(
      `window.__fakeSetup = (f) => { for (const p of f.library.values()) {
         if (p.title === "Midnight Drive") p.lines[1].text = "Long".repeat(2000); else p.title = "W".repeat(3000); } };`,
    );
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    await page.click("#btn-project-menu");
    await page.click('#project-dropdown [data-action="open"]');
    await page.waitForSelector("#open-list .danger");
    const boxes = await page.evaluate(() => {
      const right = (sel: string) => document.querySelector(sel)!.getBoundingClientRect().right;
      const left = (sel: string) => document.querySelector(sel)!.getBoundingClientRect().left;
      const row = document.querySelectorAll("#line-list .sline")[1];
      return {
        titleEnd: right("#open-list .open-row:not(.current) .open-title"),
        deleteStart: left("#open-list .danger"),
        lineEnd: row.querySelector(".ln-text")!.getBoundingClientRect().right,
        timeStart: row.querySelector(".ln-time")!.getBoundingClientRect().left,
        listEnd: right("#line-list"),
      };
    });
    assert.ok(boxes.titleEnd <= boxes.deleteStart, JSON.stringify(boxes));
    assert.ok(boxes.lineEnd <= boxes.timeStart && boxes.timeStart < boxes.listEnd, JSON.stringify(boxes));
    await page.context().close();
  });

  test("the thumbnail's refusal of a .jpg name shows its advice within the status line", async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.__sorvelTransport!.saveDialog = async () => "/home/you/Videos/Lyric videos of this summer/Midnight Drive/card.jpg";
    });
    await page.click("#btn-thumb");
    await page.click("#thumb-export");
    await page.waitForFunction(() => document.getElementById("thumb-status")!.textContent!.startsWith("Export failed"));
    const shown = await page.evaluate(() => {
      const status = document.getElementById("thumb-status")!;
      const node = status.firstChild!;
      const whole = node.textContent!;
      const advice = "name the file .png, not .jpg";
      const range = document.createRange();
      range.setStart(node, 0);
      range.setEnd(node, whole.indexOf(advice) + advice.length);
      return { whole, title: status.title, adviceEnd: range.getBoundingClientRect().right, boxEnd: status.getBoundingClientRect().right };
    });
    assert.ok(shown.whole.includes("name the file .png, not .jpg"), shown.whole);
    assert.ok(shown.adviceEnd <= shown.boxEnd, JSON.stringify(shown));
    assert.equal(shown.title, shown.whole); // the whole of it on hover
    await page.context().close();
  });

  test("an export's progress and outcome show only over the project it was made from", async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.__fake.commands.export_video_cmd = (args) => args.outPath;
    });
    const menu = async (action: string) => {
      await page.click("#btn-project-menu");
      await page.click(`#project-dropdown [data-action="${action}"]`);
    };
    const exportPanel = async () => ({ hidden: await isHidden(page, "export-panel"), label: await text(page, "#export-label") });
    const exportAndEnd = async (event: string, payload: unknown) => {
      await clearCalls(page);
      await page.click("#btn-export");
      await waitForCall(page, "export_video_cmd");
      await emit(page, event, payload);
    };

    await exportAndEnd("render_done", { path: "/home/you/Videos/export1.mp4", encoder: "libx264", frames: 10, muxedAudio: true });
    assert.deepEqual(await exportPanel(), { hidden: false, label: "Done (libx264) → /home/you/Videos/export1.mp4" });
    await menu("close");
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Untitled");
    assert.equal(await isHidden(page, "export-panel"), true);

    await exportAndEnd("render_error", "cannot write in /home/you/Videos");
    assert.deepEqual(await exportPanel(), { hidden: false, label: "Export failed: cannot write in /home/you/Videos" });
    await menu("new");
    await waitForCall(page, "new_project");
    await page.waitForFunction(() => document.getElementById("export-panel")!.classList.contains("hidden"));

    // Still running when another project opens: its progress goes with its
    // project, and is there again, ended, when that project is opened again.
    await editTitleThen(page, "Exported", "");
    await waitForSave(page, (p) => p.title === "Exported");
    await exportAndEnd("render_progress", { done: 5, total: 20 });
    assert.deepEqual(await exportPanel(), { hidden: false, label: "Rendering 5/20" });
    await menu("new");
    await waitForCall(page, "new_project");
    await page.waitForFunction(() => document.getElementById("export-panel")!.classList.contains("hidden"));
    await emit(page, "render_progress", { done: 10, total: 20 });
    await emit(page, "render_done", { path: "/home/you/Videos/Exported.mp4", encoder: "libx264", frames: 20, muxedAudio: false });
    assert.equal(await isHidden(page, "export-panel"), true);
    await menu("open");
    await page.locator("#open-list .open-main", { hasText: "Exported" }).click();
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Exported");
    assert.deepEqual(await exportPanel(), { hidden: false, label: "Done (libx264) → /home/you/Videos/Exported.mp4" });
    await page.context().close();
  });

  test("after a cancelled conflict the open dialog reloads the project, and a save without edits says nothing is unsaved", async () => {
    const page = await openPage();
    await changedElsewhere(page);
    const openDialogRow = async () => {
      await page.click("#btn-project-menu");
      await page.click('#project-dropdown [data-action="open"]');
      await page.waitForSelector("#open-list .open-row.current");
      return page.locator("#open-list .open-row.current");
    };

    // Nothing edited here: Save is refused all the same, and the dialog does not speak of lost changes.
    await page.click("#btn-save");
    await page.waitForSelector("#conflict-modal:not(.hidden)");
    const untouched = (await text(page, "#conflict-text"))!;
    assert.match(untouched, /^"Midnight Drive" was changed by another program .*\. Nothing here is unsaved\./);
    assert.ok(!/not saved|are lost/.test(untouched), untouched);
    await page.click("#conflict-cancel");

    // With an edit refused and the question cancelled, the open dialog offers the way back.
    await editTitleThen(page, "Mine", "");
    await page.click("#btn-save");
    await page.waitForSelector("#conflict-modal:not(.hidden)");
    assert.match((await text(page, "#conflict-text"))!, /so your changes were not saved\./);
    await page.click("#conflict-cancel");
    let row = await openDialogRow();
    assert.equal(await row.locator(".badge").count(), 0);
    await row.locator(".open-main").click();
    await page.waitForSelector("#conflict-modal:not(.hidden)");
    assert.equal(await isHidden(page, "open-modal"), true);
    await page.click("#conflict-cancel");
    assert.equal(await page.inputValue("#title"), "Mine");
    row = await openDialogRow();
    await row.locator("button", { hasText: "Reload…" }).click();
    await page.click("#conflict-reload");
    await page.waitForFunction(() => (document.getElementById("title") as HTMLInputElement).value === "Changed elsewhere");
    // Reloaded, it is the library's again: marked open, nothing to offer.
    row = await openDialogRow();
    assert.equal(await row.locator(".badge").textContent(), "Open");
    await page.context().close();
  });

  test("tooltips on the timing strip stay inside the window", async () => {
    const long = "A lyric line long enough to need a wide tooltip, ninety characters or so, at the far right";
    const page = await openPage(
      `window.__fakeSetup = (f) => { for (const p of f.library.values()) if (p.title === "Midnight Drive") p.lines.at(-1).text = ${JSON.stringify(long)}; };`,
    );
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    const view = page.viewportSize()!;
    const tipBox = async (selector: string, dx: number) => {
      const box = (await page.locator(selector).last().boundingBox())!;
      await page.mouse.move(1, 1);
      await page.mouse.move(box.x + box.width + dx, box.y + box.height / 2);
      await page.waitForSelector("#tip:not(.hidden)");
      return page.locator("#tip").evaluate((el) => ({ text: el.textContent, ...el.getBoundingClientRect().toJSON() }));
    };
    // The last region, at the strip's right end, and the last button of the toolbar.
    const region = await tipBox("#sync-regions .region", -3);
    assert.ok(region.text!.startsWith(`${long}\n`), region.text!);
    assert.ok(region.right <= view.width && region.left >= 0 && region.bottom <= view.height, JSON.stringify(region));
    const button = await tipBox("#sync-zoom-val", -2);
    assert.equal(button.text, "Click to fit the whole song");
    assert.ok(button.right <= view.width, JSON.stringify(button));
    // A press hides it.
    await page.mouse.down();
    assert.equal(await isHidden(page, "tip"), true);
    await page.mouse.up();
    await page.context().close();
  });

  test("a failed start-up shows the error as text", async () => {
    const page = await openPage(
      `window.__fakeSetup = (f) => { f.commands.list_templates = () => { throw "<b>catalogue</b> missing"; }; };`,
    );
    await page.waitForSelector("body > pre");
    assert.equal(await text(page, "body > pre"), "Boot failed: <b>catalogue</b> missing");
    assert.equal(await page.locator("body b").count(), 0);
    await page.context().close();
  });
});

describe("what a new user met: a song gone from the library, the header, menus and lists", { skip: browser ? false : String(launched), concurrency: true }, () => {
  const MISSING = "The song midnight-drive.wav is missing from the library; the video will have no sound.";

  test("a song whose file is gone is named as the project opens, in the Audio tab, by Auto-time and when the export ends", async () => {
    const context = await browser!.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    const alerts = dismissedDialogs(page);
    await page.addInitScript(`window.__fakeSetup = (f) => f.assets.delete("demo-song.wav");`);
    await page.goto(PAGE_URL);
    await until(() => alerts.length >= 1);
    assert.deepEqual(alerts, [MISSING]);

    await page.click('#inspector-tabs [data-tab="audio"]');
    const name = page.locator("#inspector-body .media-name").first();
    assert.equal(await name.textContent(), "♪ midnight-drive.wav (missing)");
    assert.equal(await name.getAttribute("title"), MISSING);

    await page.click("#btn-autotime");
    await until(() => alerts.length >= 2);
    assert.equal(alerts[1], `Load audio first: ${MISSING}`);

    await page.click("#btn-export");
    await page.waitForFunction(() => document.getElementById("export-label")?.textContent?.startsWith("Done"), undefined, { timeout: 30_000 });
    assert.equal(await page.locator("#export-note").textContent(), MISSING);
    assert.equal(await isHidden(page, "export-note"), false);
    // A song loaded in its place ends the warnings.
    await page.setInputFiles("#audio-file", { name: "new.wav", mimeType: "audio/wav", buffer: wav(2) });
    await page.waitForFunction(() => document.querySelector("#inspector-body .media-name")?.textContent === "♪ new.wav");
    await page.click("#btn-export");
    await page.waitForFunction(() => document.getElementById("export-label")?.textContent === "Starting…");
    assert.equal(await isHidden(page, "export-note"), true);
    await context.close();
  });

  test("a song that is there is not said to be missing", async () => {
    const page = await openPage();
    const alerts = dismissedDialogs(page);
    await waitForCall(page, "read_asset_bytes");
    await page.click("#btn-export");
    await page.waitForFunction(() => document.getElementById("export-label")?.textContent?.startsWith("Done"), undefined, { timeout: 30_000 });
    assert.equal(await isHidden(page, "export-note"), true);
    await page.click('#inspector-tabs [data-tab="audio"]');
    assert.equal(await page.locator("#inspector-body .media-name").first().textContent(), "♪ midnight-drive.wav");
    assert.deepEqual(alerts, []);
    await page.context().close();
  });

  test("a long title shows whole in the header of a wide window", async () => {
    const context = await browser!.newContext({ viewport: { width: 1600, height: 900 } });
    const page = await context.newPage();
    await page.goto(PAGE_URL);
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    const title = "Midnight Drive — the long version recorded live in Lisbon, 2024";
    await editTitleThen(page, title, "");
    const field = await page.locator("#title").evaluate((el) => ({ shown: el.clientWidth, needed: el.scrollWidth }));
    assert.ok(field.needed <= field.shown, JSON.stringify(field));
    await context.close();
  });

  test("a Hebrew line cut in the narrow line list keeps its start and loses its end", async () => {
    const hebrew = "שיר ארוך מאוד על הדרך הביתה בלילה כשהגשם יורד על החלון והרדיו מנגן";
    const page = await openPage(`window.__fakeSetup = (f) => { for (const p of f.library.values()) if (p.lines.length) p.lines[1].text = ${JSON.stringify(hebrew)}; };`);
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    const seen = await page.evaluate(() => {
      const cell = document.querySelectorAll("#line-list .ln-text")[1] as HTMLElement;
      const text = cell.firstChild!;
      const box = cell.getBoundingClientRect();
      const charBox = (i: number) => {
        const r = document.createRange();
        r.setStart(text, i);
        r.setEnd(text, i + 1);
        return r.getBoundingClientRect();
      };
      const inside = (b: DOMRect) => b.left >= box.left - 0.5 && b.right <= box.right + 0.5;
      return { cut: cell.scrollWidth > cell.clientWidth, first: inside(charBox(0)), last: inside(charBox(text.textContent!.length - 1)) };
    });
    assert.deepEqual(seen, { cut: true, first: true, last: false });
    await page.context().close();
  });

  test("the Project menu moves with the arrow keys, runs an item with Enter and closes with Escape", async () => {
    const page = await openPage();
    const focused = () => page.evaluate(() => (document.activeElement as HTMLElement).textContent?.replace(/[⌘⇧].*$|Ctrl.*$/, "").trim());
    const selectedLine = () => page.evaluate(() => [...document.querySelectorAll("#line-list .sline")].findIndex((r) => r.classList.contains("active")));
    const lineBefore = await selectedLine();
    await page.click("#btn-project-menu");
    assert.equal(await focused(), "New project");
    await page.keyboard.press("ArrowDown");
    assert.equal(await focused(), "Open…");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    assert.equal(await focused(), "Close project");
    await page.keyboard.press("Home");
    assert.equal(await focused(), "New project");
    // The arrows were the menu's: the selected lyric line stayed.
    assert.equal(await selectedLine(), lineBefore);
    await page.keyboard.press("Escape");
    assert.equal(await isHidden(page, "project-dropdown"), true);
    assert.equal(await page.evaluate(() => document.activeElement?.id), "btn-project-menu");
    // Opened from the keyboard, an item runs with Enter.
    await page.keyboard.press("Enter");
    assert.equal(await isHidden(page, "project-dropdown"), false);
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#open-list .open-row");
    assert.equal(await isHidden(page, "open-modal"), false);
    assert.equal(await isHidden(page, "project-dropdown"), true);
    await page.context().close();
  });

  test("the warning on closing after a refused save names the project by its title", async () => {
    const page = await openPage();
    const id = await page.evaluate(() => [...window.__fake.library.keys()][0]);
    await page.evaluate((pid) => {
      window.__fake.commands.save_project = () => {
        throw `saving project "${pid}" in the library: disk full`;
      };
    }, id);
    const alerts = dismissedDialogs(page);
    await editTitleThen(page, "Mine", "");
    await page.waitForFunction(() => document.getElementById("save-status")?.textContent === "Save failed");
    assert.equal(await page.locator("#save-status").getAttribute("title"), 'saving project "Mine" in the library: disk full');
    const closed = await page.evaluate(() => (window as unknown as { __sorvelBeforeClose(): Promise<boolean> }).__sorvelBeforeClose());
    assert.equal(closed, false);
    await until(() => alerts.length >= 1);
    assert.match(alerts[0], /^The project could not be saved: saving project "Mine" in the library: disk full/);
    assert.ok(!alerts[0].includes(id), alerts[0]);
    await page.context().close();
  });

  test("Shift-click sets the export range without selecting the list's text", async () => {
    const page = await openPage();
    const rows = page.locator("#line-list .sline");
    await rows.nth(1).click();
    await rows.nth(4).click({ modifiers: ["Shift"] });
    assert.equal(await isHidden(page, "range-pill"), false);
    assert.equal(await page.evaluate(() => window.getSelection()?.toString() ?? ""), "");
    await page.context().close();
  });
});

/** The faces the page drew the text of `selector` with (inside a field's own box too), by family. */
async function facesOf(page: Page, selector: string, text: string): Promise<string[]> {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send("DOM.enable");
    await cdp.send("CSS.enable");
    const { root } = await cdp.send("DOM.getDocument", { depth: -1, pierce: true });
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    const { node } = await cdp.send("DOM.describeNode", { nodeId, depth: -1, pierce: true });
    type Node = { nodeType: number; nodeValue: string; backendNodeId: number; children?: Node[]; shadowRoots?: Node[] };
    const holder = (n: Node, parent: Node): Node | null => {
      if (n.nodeType === 3 && n.nodeValue === text) return parent;
      for (const c of [...(n.shadowRoots ?? []), ...(n.children ?? [])]) {
        const found = holder(c, n);
        if (found) return found;
      }
      return null;
    };
    const found = holder(node as Node, node as Node);
    assert.ok(found, `no text "${text}" in ${selector}`);
    const pushed = await cdp.send("DOM.pushNodesByBackendIdsToFrontend", { backendNodeIds: [found.backendNodeId] });
    const { fonts } = await cdp.send("CSS.getPlatformFontsForNode", { nodeId: pushed.nodeIds[0] });
    return fonts.map((f: { familyName: string }) => f.familyName);
  } finally {
    await cdp.detach();
  }
}

describe("what a new user met: a song gone while open, the lit menu item, pasted scripts, Select All, exports and copies", { skip: browser ? false : String(launched), concurrency: true }, () => {
  const GONE = "The song midnight-drive.wav is missing from the library; the video will have no sound.";

  test("a song whose file goes while the project is open is named in the Audio tab, as the export starts and by Auto-time", async () => {
    const page = await openPage();
    const alerts = dismissedDialogs(page);
    await waitForCall(page, "read_asset_bytes");
    await page.evaluate(() => {
      window.__fake.commands.export_video_cmd = (args) => args.outPath;
      window.__fake.assets.delete("demo-song.wav");
    });

    await page.click('#inspector-tabs [data-tab="audio"]');
    await page.waitForFunction(() => document.querySelector("#inspector-body .media-name")?.textContent === "♪ midnight-drive.wav (missing)");
    assert.equal(await page.locator("#inspector-body .media-name").first().getAttribute("title"), GONE);

    await page.click("#btn-export");
    await waitForCall(page, "export_video_cmd");
    assert.equal(await text(page, "#export-label"), "Starting…");
    assert.equal(await text(page, "#export-note"), GONE);
    assert.equal(await isHidden(page, "export-note"), false);
    await emit(page, "render_progress", { done: 12, total: 2701 });
    assert.equal(await text(page, "#export-note"), GONE);

    await page.click("#btn-autotime");
    await until(() => alerts.length >= 1);
    assert.deepEqual(alerts, [`Load audio first: ${GONE}`]);
    assert.equal((await recorded(page, "align")).length, 0);

    // Put back, it is the song again.
    await page.evaluate(() => window.__fake.assets.set("demo-song.wav", new Uint8Array(0)));
    await page.click('#inspector-tabs [data-tab="template"]');
    await page.click('#inspector-tabs [data-tab="audio"]');
    await page.waitForFunction(() => document.querySelector("#inspector-body .media-name")?.textContent === "♪ midnight-drive.wav");
    await page.context().close();
  });

  test("the Project menu opened with the mouse lights the item in focus, and only it, as the arrows and the pointer move", async () => {
    const page = await openPage();
    const lit = () =>
      page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>("#project-dropdown .dd-item")]
          .filter((el) => getComputedStyle(el).backgroundColor === "rgb(245, 158, 11)")
          .map((el) => el.dataset.action),
      );
    await page.click("#btn-project-menu");
    assert.deepEqual(await lit(), ["new"]);
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await lit(), ["open"]);
    await page.hover('#project-dropdown [data-action="save"]');
    assert.deepEqual(await lit(), ["save"]);
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await lit(), ["save-as"]);
    await page.context().close();
  });

  test("Urdu is drawn from one face in the line list, the title field and the paste box", async () => {
    // One word, its ہ (U+06C1) after letters that DejaVu has and it lacks.
    const urdu = "تمہیں";
    const page = await openPage(`window.__fakeSetup = (f) => { for (const p of f.library.values()) if (p.lines.length) { p.lines[1].text = ${JSON.stringify(urdu)}; p.title = ${JSON.stringify(urdu)}; } };`);
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    await page.click("#btn-lyrics");
    await page.fill("#lyrics-text", urdu);
    for (const selector of ["#line-list .sline:nth-child(2) .ln-text", "#title", "#lyrics-text"]) {
      const faces = await facesOf(page, selector, urdu);
      assert.equal(faces.length, 1, `${selector}: ${faces.join(", ")}`);
    }
    await page.context().close();
  });

  test("Select All outside a field selects nothing; in a field, its text", async () => {
    const page = await openPage();
    const selectAll = process.platform === "darwin" ? "Meta+A" : "Control+A";
    await page.locator("#inspector-body").click({ position: { x: 5, y: 5 } });
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press(selectAll);
    assert.equal(await page.evaluate(() => window.getSelection()?.toString() ?? ""), "");
    await page.locator("#title").focus();
    await page.keyboard.press(selectAll);
    const field = await page.locator("#title").evaluate((el: HTMLInputElement) => [el.selectionStart, el.selectionEnd, el.value.length]);
    assert.deepEqual(field.slice(0, 2), [0, field[2]]);
    await page.context().close();
  });

  test("in Open project a copy and its original with one long title are told apart by the words that differ", async () => {
    const long = "Midnight Drive, the long version recorded live in Lisbon that keeps going and going";
    const page = await openPage(`window.__fakeSetup = (f) => {
      const p = [...f.library.values()][0];
      p.title = ${JSON.stringify(long)};
      f.library.set("copy-1", { ...JSON.parse(JSON.stringify(p)), id: "copy-1", title: ${JSON.stringify(long + " copy")}, updatedAt: p.updatedAt - 1 });
    };`);
    await page.waitForFunction(() => window.__fake.calls.some((c) => c.command === "preview_attach"));
    await page.click("#btn-project-menu");
    await page.click('#project-dropdown [data-action="open"]');
    await page.waitForSelector("#open-list .open-row");
    const rows = await page.locator("#open-list .open-title").evaluateAll((titles) =>
      titles.map((t) => {
        const cut = [...t.querySelectorAll<HTMLElement>(".open-rest")].find((el) => el.scrollWidth > el.clientWidth);
        return { title: t.getAttribute("title"), rest: t.querySelector(".open-rest")?.textContent ?? null, restCut: cut !== undefined };
      }),
    );
    assert.deepEqual(rows.slice(0, 2), [
      { title: long, rest: null, restCut: false },
      { title: `${long} copy`, rest: "copy", restCut: false },
    ]);
    // Both are too long for the row: the original is cut at its end, the copy in its shared start.
    const cut = await page.locator("#open-list .open-title").evaluateAll((titles) =>
      titles.slice(0, 2).map((t) => [t, ...t.children].some((c) => c.scrollWidth > c.clientWidth)),
    );
    assert.deepEqual(cut, [true, true]);
    await page.context().close();
  });
});
