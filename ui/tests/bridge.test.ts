import { test } from "node:test";
import assert from "node:assert/strict";
import { EventHub, SAVE_DIALOG_COMMAND, decodeBytes, encodeMessage, errorText, toBase64, webkitTransport } from "../src/bridge-core";

test("commands travel as JSON text; byte arrays as Base64 texts beside it", () => {
  const [text, ...parts] = encodeMessage("import_audio_bytes", { name: "a.mp3", bytes: new Uint8Array([0, 7, 255]) });
  assert.deepEqual(JSON.parse(text), { cmd: "import_audio_bytes", args: { name: "a.mp3", bytes: { base64Part: 1 } } });
  assert.deepEqual(parts, ["AAf/"]);
  // absent optional arguments go as null, as the back end expects
  assert.deepEqual(JSON.parse(encodeMessage("export_video_cmd", { startLineId: null }) as string).args, { startLineId: null });
});

test("replies are JSON text; failures reject with the back end's own text", async () => {
  const posted: string[] = [];
  const text = (message: string | string[]) => (typeof message === "string" ? message : message[0]);
  const replies: Record<string, () => Promise<unknown>> = {
    load_project: () => Promise.resolve("null"),
    list_projects: () => Promise.resolve('[{"id":"a","title":"<b>x</b>","updatedAt":0}]'),
    render_thumbnail: () => Promise.resolve('"data:image/png;base64,AAAA"'),
    save_project: () => Promise.resolve(""),
    delete_project: () => Promise.reject(new Error("project store not initialized")),
    waveform: () => Promise.reject("poisoned lock: another task failed inside"),
  };
  const t = webkitTransport((message) => {
    posted.push(text(message));
    return replies[JSON.parse(text(message)).cmd]();
  });
  assert.equal(await t.invoke("load_project", { id: "x" }), null);
  assert.deepEqual(await t.invoke("list_projects", {}), [{ id: "a", title: "<b>x</b>", updatedAt: 0 }]);
  assert.equal(await t.invoke("render_thumbnail", {}), "data:image/png;base64,AAAA");
  assert.equal(await t.invoke("save_project", {}), null);
  await assert.rejects(t.invoke("delete_project", {}), (err) => err === "project store not initialized");
  await assert.rejects(t.invoke("waveform", {}), (err) => err === "poisoned lock: another task failed inside");
  assert.equal(JSON.parse(posted[0]).args.id, "x");
});

test("the save dialog is a host command answering a path or null", async () => {
  let answer = '"/tmp/out.mp4"';
  const seen: unknown[] = [];
  const t = webkitTransport((message) => {
    seen.push(JSON.parse(message as string));
    return Promise.resolve(answer);
  });
  const options = { title: "Export video to…", defaultPath: "x.mp4", filters: [{ name: "MP4 video", extensions: ["mp4"] }] };
  assert.equal(await t.saveDialog(options), "/tmp/out.mp4");
  answer = "null";
  assert.equal(await t.saveDialog(options), null);
  assert.deepEqual(seen[0], { cmd: SAVE_DIALOG_COMMAND, args: options });
});

test("error texts", () => {
  assert.equal(errorText("plain"), "plain");
  assert.equal(errorText(new Error("from error")), "from error");
  assert.equal(errorText({ message: "from object" }), "from object");
  assert.equal(errorText(42), "42");
});

test("events reach every handler even when one throws", () => {
  const hub = new EventHub();
  const got: unknown[] = [];
  const original = console.error;
  console.error = () => undefined;
  try {
    hub.on("render_progress", () => {
      throw new Error("bad handler");
    });
    hub.on("render_progress", (p) => got.push(p));
    hub.emit("render_progress", { done: 1, total: 2 });
    hub.emit("render_done", {}); // nobody listens: nothing happens
  } finally {
    console.error = original;
  }
  assert.deepEqual(got, [{ done: 1, total: 2 }]);
});

test("a file's bytes go to Base64 and back whole, past the size of one encoding step", () => {
  const bytes = new Uint8Array(100_003);
  for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7 + (i >> 8)) & 255;
  assert.equal(toBase64(bytes), Buffer.from(bytes).toString("base64"));
  assert.deepEqual(decodeBytes({ base64: toBase64(bytes) }), bytes);
  assert.deepEqual(decodeBytes({ base64: "" }), new Uint8Array(0));
  // the fake back end answers arrays of numbers or the bytes themselves
  assert.deepEqual(decodeBytes([1, 2, 255]), new Uint8Array([1, 2, 255]));
  assert.throws(() => decodeBytes(null), /no bytes/);
});
