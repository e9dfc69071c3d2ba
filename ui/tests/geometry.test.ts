import { test } from "node:test";
import assert from "node:assert/strict";
import { devicePixels, fitHole, parseSizeValue, thumbKey, thumbPreviewSize, thumbSize, tipPlace } from "../src/lib/geometry";
import { slugify } from "../src/lib/slug";

test("the preview hole fits the project's aspect inside the box", () => {
  assert.deepEqual(fitHole(1920, 1080, 800, 600), { width: 800, height: 450 });
  assert.deepEqual(fitHole(1080, 1920, 800, 600), { width: 337, height: 600 });
  assert.deepEqual(fitHole(1080, 1080, 800, 600), { width: 600, height: 600 });
  // a collapsed box still leaves a one-pixel hole
  assert.deepEqual(fitHole(1920, 1080, 0, 0), { width: 1, height: 1 });
});

test("the surface size is the hole in device pixels", () => {
  assert.equal(devicePixels(800, 2), 1600);
  assert.equal(devicePixels(450, 2), 900);
  assert.equal(devicePixels(337, 1.5), 506); // 505.5 rounds up
  assert.equal(devicePixels(0, 2), 1);
  assert.equal(devicePixels(100, 0), 100); // no reported ratio counts as 1
});

test("component thumbnails follow the project's shape", () => {
  const cases: Array<[number, number, number, number]> = [
    [1920, 1080, 320, 180],
    [1080, 1920, 180, 320],
    [1080, 1080, 240, 240],
    [1050, 1000, 240, 240], // within 5 % of square
    [1060, 1000, 320, 180],
    [940, 1000, 180, 320],
  ];
  for (const [w, h, tw, th] of cases) assert.deepEqual(thumbSize(w, h), { width: tw, height: th }, `${w}x${h}`);
  assert.equal(thumbKey("time-visual", "tv-clock", { width: 320, height: 180 }), "time-visual/tv-clock@320x180");
});

test("the title-card preview is asked at device pixels, at most twice", () => {
  assert.deepEqual(thumbPreviewSize(1920, 1080, 2), { width: 1280, height: 720 });
  assert.deepEqual(thumbPreviewSize(1080, 1920, 2), { width: 450, height: 800 });
  assert.deepEqual(thumbPreviewSize(1920, 1080, 1), { width: 640, height: 360 });
  assert.deepEqual(thumbPreviewSize(1080, 1080, 3), { width: 800, height: 800 });
  assert.deepEqual(thumbPreviewSize(1920, 1080, 0), { width: 640, height: 360 });
});

test("canvas format values", () => {
  assert.deepEqual(parseSizeValue("1080x1920"), { width: 1080, height: 1920 });
  assert.equal(parseSizeValue("1080 x 1920"), null);
  assert.equal(parseSizeValue("x1920"), null);
});

test("file-name stems from titles", () => {
  const cases: Array<[string, string]> = [
    ["Night & Day", "Night-Day"],
    ["My Song (live)", "My-Song-live"],
    ["", "export"],
    ["  !!  ", "export"],
    ["Déjà vu", "D-j-vu"],
    ["../../etc/passwd", "etc-passwd"],
    ["track_01", "track-01"],
  ];
  for (const [title, slug] of cases) assert.equal(slugify(title), slug, title);
});

test("a tooltip stays inside the window, beside the pointer where it fits", () => {
  // [pointer x, y, tip width, height] in a 1440 × 900 window → [left, top]
  const cases: Array<[number, number, number, number, number, number]> = [
    [100, 100, 200, 40, 100, 116], // room everywhere: below and right of the pointer
    [1430, 700, 420, 40, 1016, 716], // at the right edge: moved left, its right 4 px inside
    [1430, 880, 420, 40, 1016, 832], // in the corner: above the pointer as well
    [1430, 20, 2000, 900, 4, 4], // wider and taller than the window: from the top-left margin
  ];
  for (const [x, y, w, h, left, top] of cases) assert.deepEqual(tipPlace(x, y, w, h, 1440, 900), { left, top }, `${x},${y} ${w}×${h}`);
});
