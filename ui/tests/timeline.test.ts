import { test } from "node:test";
import assert from "node:assert/strict";
import type { LineKind, LyricLine } from "../src/types";
import {
  basePps,
  bgSoundPosition,
  bgSoundStarts,
  clampFrame,
  clampZoom,
  dragRegion,
  exportRange,
  followScroll,
  lineSpans,
  nudged,
  parseBpm,
  peakIndex,
  peaksRequest,
  rulerStep,
  rulerTicks,
  scrollForAnchor,
  sliderFromZoom,
  songLength,
  totalFrames,
  zoomFromSlider,
  zoomLabel,
} from "../src/lib/timeline";

function line(id: string, startSec: number | null, endSec: number | null = null): LyricLine {
  return { id, text: id, kind: "verse", startSec, endSec };
}

test("song length and frame count", () => {
  assert.equal(songLength({ audio: null }), 10);
  assert.equal(totalFrames({ audio: null, fps: 30 }), 300);
  assert.equal(totalFrames({ audio: { name: "a", assetId: "a", durationSec: 1.25 }, fps: 25 }), 31); // 31.25
  assert.equal(totalFrames({ audio: { name: "a", assetId: "a", durationSec: 0 }, fps: 30 }), 1);
  assert.equal(clampFrame(12.5, 300), 13);
  assert.equal(clampFrame(-4, 300), 0);
  assert.equal(clampFrame(400, 300), 299);
  assert.equal(clampFrame(Number.NaN, 300), 0);
});

test("zoom slider maps both ways", () => {
  assert.equal(zoomFromSlider(0), 1);
  assert.ok(Math.abs(zoomFromSlider(500) - 14.142) < 0.001);
  assert.equal(sliderFromZoom(200), 1000);
  assert.equal(sliderFromZoom(1), 0);
  assert.equal(sliderFromZoom(zoomFromSlider(737)), 737);
  assert.equal(clampZoom(0.2), 1);
  assert.equal(clampZoom(500), 200);
  assert.equal(clampZoom(Number.NaN), 1);
  assert.equal(zoomLabel(1), "1.0×");
  assert.equal(zoomLabel(14.142), "14.1×");
});

test("pixels per second fit the whole song at zoom 1", () => {
  assert.equal(basePps(900, 180), 5);
  assert.equal(basePps(0, 100), 10); // an unmeasured area counts as 1000 px
  assert.equal(basePps(500, 3600), 1); // never below one pixel per second
});

test("a song whose length reads 0 asks for finite peaks", () => {
  // Such a song (imported before damaged files were refused) made the strip ask
  // for the seconds NaN, which the back end rejects.
  assert.equal(basePps(900, 0), 900);
  assert.deepEqual(peaksRequest(0, basePps(900, 0), 0, 900, 2), { startSec: 0, endSec: 0, buckets: 1 });
});

test("ruler steps keep labels at least 78 px apart", () => {
  assert.equal(rulerStep(5), 30); // 15 s would be 75 px
  assert.equal(rulerStep(10), 10);
  assert.equal(rulerStep(78), 1);
  assert.equal(rulerStep(0.1), 300); // none is wide enough
  assert.deepEqual(rulerTicks(10, 5), [0, 5, 10]);
  assert.deepEqual(rulerTicks(9.9995, 5), [0, 5, 10]); // rounding slack at the end
  assert.deepEqual(rulerTicks(9.9, 5), [0, 5]);
});

test("zooming keeps the second under the anchor", () => {
  // 180 s in 900 px: at zoom 1 the second under x = 450 is 90
  const second = (0 + 450) / 5;
  assert.equal(scrollForAnchor(second, 10, 450), 450);
  assert.equal(scrollForAnchor(10, 10, 450), 0); // never before 0
});

test("the playhead pulls the view when it nears an edge", () => {
  assert.equal(followScroll(500, 0, 1000), null);
  assert.equal(followScroll(970, 0, 1000), 670); // within 40 px of the right edge
  assert.equal(followScroll(1020, 1000, 1000), 720); // within 40 px of the left edge
  assert.equal(followScroll(100, 0, 1000), null);
  assert.equal(followScroll(10, 0, 1000), 0); // at the start it stays at 0
});

test("peaks are fetched for the view plus half a view each side, one per device pixel", () => {
  // 180 s song, 900 px view, zoom 4: pps 20, scrolled to 1800 px (90 s)
  const req = peaksRequest(180, 20, 1800, 900, 2);
  assert.equal(req.startSec, (1800 - 450) / 20);
  assert.equal(req.endSec, (1800 + 900 + 450) / 20);
  assert.equal(req.buckets, Math.round((req.endSec - req.startSec) * 20 * 2));
  // at the start the span is cut at 0, at the end at the song's length
  const head = peaksRequest(180, 5, 0, 900, 1);
  assert.equal(head.startSec, 0);
  assert.equal(head.endSec, 180);
  assert.equal(head.buckets, 900);
  // a view scrolled past the end still asks for at least one bucket
  assert.ok(peaksRequest(10, 1, 50, 900, 1).buckets >= 1);
});

test("peak columns map seconds into the fetched span", () => {
  assert.equal(peakIndex(5, 0, 10, 100), 50);
  assert.equal(peakIndex(10, 0, 10, 100), 99); // the end belongs to the last bucket
  assert.equal(peakIndex(11, 0, 10, 100), -1);
  assert.equal(peakIndex(1, 2, 10, 100), -1);
  assert.equal(peakIndex(1, 0, 0, 100), -1);
  assert.equal(peakIndex(1, 0, 10, 0), -1);
});

// The spans the export's composition gives (timeline::compute_timed_lines):
// each case lists [first frame, frame after the last] per line.
test("a line is on screen over the same frames as in the video", () => {
  const at = (id: string, start: number | null, end: number | null = null, kind: LineKind = "verse"): LyricLine => ({
    id, text: id, kind, startSec: start, endSec: end,
  });
  const defaults = { section: 6, verse: 5, chorus: 4, adlib: 5 };
  const cases: Array<[string, LyricLine[], number, unknown, Array<[number, number]>, number?]> = [
    // name, lines, song seconds, maxSecondsByKind, spans, frame rate (30 when not given)
    ["capped by the kind, cut by the next start, explicit end", [at("a", 1), at("b", null, null, "chorus"), at("c", 10, 12.5)], 30, defaults, [[30, 180], [240, 300], [300, 375]]],
    ["nothing timed: spread over the song", [at("a", null), at("b", null), at("c", null)], 30, defaults, [[0, 150], [300, 450], [600, 750]]],
    ["the last line stops at the song's end", [at("a", 7)], 10, defaults, [[210, 300]]],
    ["an untimed line after the last timed one", [at("a", 1), at("b", null)], 30, defaults, [[30, 180], [780, 900]]],
    ["an end at or before the start is ignored", [at("a", 2, 2), at("b", 3)], 30, defaults, [[60, 90], [90, 240]]],
    ["an end past the next start stays", [at("a", 1, 4), at("b", 2)], 30, defaults, [[30, 120], [60, 210]]],
    ["a line past the song's end shows one frame", [at("a", 12)], 10, defaults, [[360, 361]]],
    ["a kind the map lacks gets 5 s", [at("a", 0, null, "chorus")], 30, { verse: 2 }, [[0, 150]]],
    // 0.35 as a 32-bit float is 0.34999999…: 10.4999… frames, not 10.5
    ["the map's seconds are 32-bit floats", [at("a", 0)], 30, { verse: 0.35 }, [[0, 10]]],
    // −2.5 frames round to −3, and the length is measured from there
    ["halves round away from zero", [at("a", -0.25, 1)], 30, defaults, [[0, 13]], 10],
  ];
  for (const [name, lines, seconds, maxSecondsByKind, spans, fps = 30] of cases) {
    const project = { lines, fps, audio: { name: "", assetId: "", durationSec: seconds }, maxSecondsByKind };
    const got = lineSpans(project).map(({ firstFrame, lengthFrames }) => [firstFrame, firstFrame + lengthFrames]);
    assert.deepEqual(got, spans, name);
  }
});

test("the export range spans the selection and the other end", () => {
  const lines = ["a", "b", "c", "d", "e"].map((id) => line(id, null));
  assert.equal(exportRange(lines, 1, null), null);
  assert.deepEqual(exportRange(lines, 1, 4), { lo: 1, hi: 4, startLineId: "b", endLineId: "e" });
  assert.deepEqual(exportRange(lines, 4, 1), { lo: 1, hi: 4, startLineId: "b", endLineId: "e" });
  assert.equal(exportRange(lines, 1, 9), null);
  assert.equal(exportRange([], 0, 0), null);
});

test("dragging a region", () => {
  const from = { start: 2, end: 4, songLen: 10 };
  const cases: Array<[string, "move" | "start" | "end", number, number, number]> = [
    ["move right", "move", 1.5, 3.5, 5.5],
    ["move stops at the song's end", "move", 20, 8, 10],
    ["move stops at 0", "move", -5, 0, 2],
    ["start edge", "start", -0.5, 1.5, 4],
    ["start edge stops 0.1 s before the end", "start", 5, 3.9, 4],
    ["start edge stops at 0", "start", -9, 0, 4],
    ["end edge", "end", 1.2345, 2, 5.235],
    ["end edge stops 0.1 s after the start", "end", -5, 2, 2.1],
    ["end edge stops at the song's end", "end", 50, 2, 10],
  ];
  for (const [name, mode, dt, start, end] of cases) {
    assert.deepEqual(dragRegion(mode, from, dt), { startSec: start, endSec: end }, name);
  }
  // a region longer than the song: moving pins it at 0 (the lower bound wins)
  assert.deepEqual(dragRegion("move", { start: 0, end: 12, songLen: 10 }, 3), { startSec: 0, endSec: 12 });
  // a line starting past the song's end (its displayed end is the song's end): moved, it
  // comes back inside and its end never falls before its start
  assert.deepEqual(dragRegion("move", { start: 12, end: 10, songLen: 10 }, -1), { startSec: 10, endSec: 10 });
  assert.deepEqual(dragRegion("move", { start: 12, end: 10, songLen: 10 }, -4), { startSec: 8, endSec: 8 });
  // an end edge where the song ends before start + 0.1: the floor wins
  assert.deepEqual(dragRegion("end", { start: 9.95, end: 10, songLen: 10 }, 1), { startSec: 9.95, endSec: 10.05 });
});

test("nudging never goes below zero", () => {
  assert.equal(nudged(1, 0.05), 1.05);
  assert.equal(nudged(0.03, -0.05), 0);
  assert.equal(nudged(1.2, -0.5), 0.7);
});

test("background sound position and start", () => {
  assert.equal(bgSoundPosition(12, 5, true), 2);
  assert.equal(bgSoundPosition(12, 5, false), 5);
  assert.equal(bgSoundPosition(3, 5, false), 3);
  assert.equal(bgSoundPosition(3, 0, true), null);
  assert.equal(bgSoundStarts(6, 5, false), false);
  assert.equal(bgSoundStarts(4, 5, false), true);
  assert.equal(bgSoundStarts(6, 5, true), true);
});

test("the tempo field falls back to 120 and keeps to its bounds", () => {
  const cases: Array<[string, number]> = [
    ["96", 96],
    ["", 120],
    ["0", 120],
    ["abc", 120],
    ["Infinity", 120],
    ["40", 40],
    ["240", 240],
    ["-5", 40],
    ["12.5", 40],
    ["1e39", 240], // beyond what the project's 32-bit tempo holds
    ["500", 240],
  ];
  for (const [typed, bpm] of cases) assert.equal(parseBpm(typed), bpm, typed);
});
