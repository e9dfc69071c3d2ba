// The timing strip: the lyric list, the zoomable waveform with its ruler, the
// draggable regions, the playhead and the export range.
import { invoke } from "./bridge";
import { $, $input, devicePixelRatio, h, setText, show } from "./dom";
import { fps, songLen, state } from "./state";
import { roundMs, timeText, timeTextShort } from "./lib/time";
import {
  basePps,
  clampLow,
  clampZoom,
  dragRegion,
  exportRange as computeRange,
  followScroll,
  isTimed,
  lineSpans,
  nudged,
  peakIndex,
  peaksRequest,
  rulerStep,
  rulerTicks,
  scrollForAnchor,
  spanEnd,
  sliderFromZoom,
  zoomFromSlider,
  zoomLabel,
  type DragMode,
  type ExportRange,
} from "./lib/timeline";
import { hooks } from "./hooks";
import { connectTips, setTip } from "./tooltip";

const RULER_H = 22;
const PEAKS_DELAY_MS = 60;
const DRAG_THRESHOLD_PX = 2;

let peaks: number[] = [];
let peaksStart = 0;
let peaksEnd = 0;
let peaksRequestId = 0;
let peaksTimer: ReturnType<typeof setTimeout> | null = null;
let scrubbing = false;
let dragging = false;

const area = () => $("sync-wave-scroll");

function areaWidth(): number {
  return area().clientWidth;
}

function pps(): number {
  return basePps(areaWidth(), songLen()) * state.zoom;
}

// --- export range ---

export function exportRange(): ExportRange | null {
  return computeRange(state.project.lines, state.selectedLine, state.rangeEnd);
}

function updateRangeUi(): void {
  const range = exportRange();
  show($("range-pill"), range !== null);
  setText($("range-text"), range ? `Export lines ${range.lo + 1}–${range.hi + 1}` : "");
  setText($("btn-export"), range ? "Export Range" : "Export");
}

export function clearRange(): void {
  state.rangeEnd = null;
  updateRangeUi();
}

// --- lyric list ---

// A timing edit touches one or two rows, so rows are kept and brought up to
// date in place: rebuilding thousands of rows (and laying them all out again)
// on every stamp or drag step froze the page for a noticeable moment.

interface RowView {
  className: string;
  text: string;
  time: string;
  timeClass: string;
}

function rowView(index: number, range: ExportRange | null): RowView {
  const line = state.project.lines[index];
  const timed = isTimed(line);
  const classes = ["sline", `kind-${line.kind}`];
  if (index === state.selectedLine) classes.push("active");
  if (timed) classes.push("timed");
  if (range && index >= range.lo && index <= range.hi) classes.push("in-range");
  return {
    className: classes.join(" "),
    text: line.text || "—",
    time: timed ? timeText(line.startSec) : "—",
    timeClass: timed ? "ln-time" : "ln-time unset",
  };
}

function lineRow(index: number): HTMLElement {
  const row = h(
    "div",
    { attrs: { "data-tip": "Click to select · Shift-click to set the export range end" } },
    h("span", { class: "ln-num" }, String(index + 1)),
    h("span", { class: "ln-dot" }),
    h("span", { class: "ln-text", attrs: { dir: "auto" } }),
    h("span", { class: "ln-time" }),
  );
  // A Shift-press would otherwise also select the list's text up to this row.
  row.addEventListener("mousedown", (ev) => {
    if (ev.shiftKey) ev.preventDefault();
  });
  row.addEventListener("click", (ev) => {
    if (ev.shiftKey) {
      state.rangeEnd = index === state.selectedLine ? null : index;
      refreshLines();
      return;
    }
    clearRange();
    state.selectedLine = index;
    refreshLines();
    const current = state.project.lines[index];
    if (current && isTimed(current)) hooks.seekFrame(current.startSec * fps());
  });
  return row;
}

/** Writes only what changed, so untouched rows need no new layout. */
function updateRow(row: HTMLElement, view: RowView): void {
  if (row.className !== view.className) row.className = view.className;
  const text = row.children[2] as HTMLElement;
  const time = row.children[3] as HTMLElement;
  setText(text, view.text);
  setText(time, view.time);
  if (time.className !== view.timeClass) time.className = view.timeClass;
}

export function refreshLines(): void {
  const range = exportRange();
  updateRangeUi();
  const list = $("line-list");
  const lines = state.project.lines;
  while (list.children.length > lines.length) list.lastElementChild!.remove();
  const added: HTMLElement[] = [];
  for (let i = list.children.length; i < lines.length; i++) added.push(lineRow(i));
  list.append(...added);
  lines.forEach((_, i) => updateRow(list.children[i] as HTMLElement, rowView(i, range)));
  renderRegions();
  setText($("sync-count"), `${lines.filter(isTimed).length}/${lines.length} timed`);
}

/** Selects a line from the keyboard and brings its row to the middle of the list. */
export function selectLine(index: number): void {
  state.selectedLine = index;
  refreshLines();
  $("line-list").children[index]?.scrollIntoView({ block: "center" });
}

// --- timing edits ---

function selected() {
  return state.project.lines[state.selectedLine];
}

function afterEdit(): void {
  refreshLines();
  hooks.rerender();
  hooks.scheduleSave();
}

export function markLine(): void {
  const line = selected();
  if (!line) return;
  line.startSec = roundMs(hooks.musicTime() ?? state.currentFrame / fps());
  if (state.selectedLine < state.project.lines.length - 1) state.selectedLine += 1;
  afterEdit();
  $("line-list").children[state.selectedLine]?.scrollIntoView({ block: "nearest" });
}

export function nudgeLine(delta: number): void {
  const line = selected();
  if (!line || !isTimed(line)) return;
  line.startSec = nudged(line.startSec, delta);
  afterEdit();
}

export function clearLine(): void {
  const line = selected();
  if (!line) return;
  line.startSec = null;
  line.endSec = null;
  afterEdit();
}

// --- drawing ---

// Regions, like rows, are kept and updated in place; each carries the index
// of its line, read when a drag starts.
function regionElement(): HTMLElement {
  const region = h(
    "div",
    {},
    h("span", { class: "rg-label", attrs: { dir: "auto" } }),
    h("div", { class: "rg-handle start" }),
    h("div", { class: "rg-handle end" }),
  );
  region.addEventListener("pointerdown", (ev) => {
    const target = ev.target as HTMLElement;
    const mode: DragMode = target.classList.contains("start") ? "start" : target.classList.contains("end") ? "end" : "move";
    beginDrag(ev, Number(region.dataset.line), mode);
  });
  return region;
}

const regionWritten = new WeakMap<HTMLElement, string>();

function renderRegions(): void {
  const layer = $("sync-regions");
  const lines = state.project.lines;
  const spans = lineSpans(state.project);
  const scale = pps();
  let count = 0;
  lines.forEach((line, index) => {
    if (count === layer.children.length) layer.append(regionElement());
    const region = layer.children[count++] as HTMLElement;
    // An untimed line is drawn where the video shows it (spread over the song),
    // marked as not timed; it cannot be dragged until it has a time.
    const timed = isTimed(line);
    const start = timed ? line.startSec : spans[index].firstFrame / fps();
    const end = spanEnd(spans[index], fps());
    const classes = ["region"];
    if (!timed) classes.push("untimed");
    if (line.kind === "section") classes.push("section");
    if (index === state.selectedLine) classes.push("active");
    const className = classes.join(" ");
    const title = `${line.text}\n${timed ? "" : "Not timed: shown "}${timeText(start)} → ${timeText(end)}`;
    const left = `${start * scale}px`;
    const width = `${Math.max(2, (end - start) * scale)}px`;
    const label = line.text || "—";
    // Compared with what was written last (the style reads back rounded), so
    // an untouched region is not restyled.
    const written = `${index}|${className}|${left}|${width}|${title}`;
    if (regionWritten.get(region) === written) return;
    regionWritten.set(region, written);
    region.dataset.line = String(index);
    region.className = className;
    setTip(region, title);
    region.style.left = left;
    region.style.width = width;
    (region.firstElementChild as HTMLElement).textContent = label;
  });
  while (layer.children.length > count) layer.lastElementChild!.remove();
}

function drawRuler(): void {
  const scale = pps();
  const step = rulerStep(scale);
  $("sync-ruler").replaceChildren(
    ...rulerTicks(songLen(), step).map((t) =>
      h("div", { class: "tick", style: { left: `${t * scale}px` } }, h("span", {}, timeTextShort(t))),
    ),
  );
}

function canvasHeight(): number {
  return Math.max(40, area().clientHeight - RULER_H);
}

function drawWaveform(): void {
  const canvas = $("sync-wave") as HTMLCanvasElement;
  const scroll = area().scrollLeft;
  const scale = pps();
  const L = songLen();
  const total = Math.round(L * scale);
  const visible = Math.max(0, Math.min(areaWidth(), total - scroll));
  if (total === 0 || visible === 0) {
    canvas.style.width = "0px";
    canvas.width = 0;
    return;
  }
  const ratio = devicePixelRatio();
  const cssH = canvasHeight();
  canvas.style.left = `${scroll}px`;
  canvas.style.width = `${visible}px`;
  canvas.style.height = `${cssH}px`;
  canvas.width = Math.round(visible * ratio);
  canvas.height = Math.round(cssH * ratio);
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  const n = peaks.length;
  if (!(peaksEnd > peaksStart) || n === 0) return;
  ctx.fillStyle = "#9a9ab4";
  const room = canvas.height - 8 * ratio;
  for (let c = 0; c < canvas.width; c++) {
    const s = (scroll + c / ratio) / scale;
    if (s > L) break;
    const i = peakIndex(s, peaksStart, peaksEnd, n);
    if (i < 0) continue;
    const bar = Math.max(1, peaks[i] * room);
    ctx.fillRect(c, (canvas.height - bar) / 2, 1, bar);
  }
}

function placePlayhead(): number {
  const x = (state.currentFrame / fps()) * pps();
  $("sync-playhead").style.left = `${x}px`;
  return x;
}

export function showTime(): void {
  $("sync-time").replaceChildren(
    h("b", {}, timeText(state.currentFrame / fps())),
    h("span", { class: "dim" }, ` / ${timeText(songLen())}`),
  );
  const x = placePlayhead();
  if (dragging) return;
  const el = area();
  const next = followScroll(x, el.scrollLeft, el.clientWidth);
  if (next !== null) el.scrollLeft = next;
}

export function layoutTimeline(): void {
  const W = areaWidth();
  const scale = pps();
  $("sync-wave-inner").style.width = `${Math.max(W, Math.round(songLen() * scale))}px`;
  drawWaveform();
  drawRuler();
  renderRegions();
  placePlayhead();
  $("sync-zoom-val").textContent = zoomLabel(state.zoom);
  const slider = $input("sync-zoom");
  if (document.activeElement !== slider) slider.value = String(sliderFromZoom(state.zoom));
  schedulePeaks();
}

// --- peaks ---

function schedulePeaks(): void {
  if (peaksTimer !== null) clearTimeout(peaksTimer);
  peaksTimer = setTimeout(() => {
    peaksTimer = null;
    fetchPeaks();
  }, PEAKS_DELAY_MS);
}

function fetchPeaks(): void {
  const audio = state.project.audio;
  if (!audio) {
    peaks = [];
    peaksStart = peaksEnd = 0;
    return;
  }
  const req = peaksRequest(songLen(), pps(), area().scrollLeft, areaWidth(), devicePixelRatio());
  const id = ++peaksRequestId;
  invoke<number[]>("waveform_range", { assetId: audio.assetId, ...req })
    .then((values) => {
      if (id !== peaksRequestId) return;
      peaks = values;
      peaksStart = req.startSec;
      peaksEnd = req.endSec;
      drawWaveform();
    })
    .catch((err) => console.error("waveform_range failed", err));
}

export function resetWaveform(): void {
  peaks = [];
  peaksStart = peaksEnd = 0;
  peaksRequestId++; // answers for the previous song are dropped
  layoutTimeline();
  if (state.project.audio) {
    if (peaksTimer !== null) clearTimeout(peaksTimer);
    peaksTimer = null;
    fetchPeaks();
  }
}

// --- zoom ---

function zoomTo(z: number, anchor = areaWidth() / 2): void {
  const el = area();
  const second = (el.scrollLeft + anchor) / pps();
  state.zoom = clampZoom(z);
  layoutTimeline();
  el.scrollLeft = scrollForAnchor(second, pps(), anchor);
}

// --- dragging and scrubbing ---

function beginDrag(ev: PointerEvent, index: number, mode: DragMode): void {
  ev.preventDefault();
  ev.stopPropagation();
  state.selectedLine = index;
  refreshLines();
  const lines = state.project.lines;
  const line = lines[index];
  if (!isTimed(line)) return;
  const from = { start: line.startSec, end: spanEnd(lineSpans(state.project)[index], fps()), songLen: songLen() };
  const x0 = ev.clientX;
  const y0 = ev.clientY;
  let moved = false;
  const onMove = (e: PointerEvent) => {
    if (!moved && Math.hypot(e.clientX - x0, e.clientY - y0) <= DRAG_THRESHOLD_PX) return;
    moved = true;
    dragging = true;
    const times = dragRegion(mode, from, (e.clientX - x0) / pps());
    if (mode !== "end") line.startSec = times.startSec;
    line.endSec = times.endSec;
    refreshLines();
  };
  const onUp = () => {
    window.removeEventListener("pointermove", onMove);
    window.removeEventListener("pointerup", onUp);
    window.removeEventListener("pointercancel", onUp);
    if (moved) {
      hooks.rerender();
      hooks.scheduleSave();
    } else if (isTimed(line)) {
      hooks.seekFrame(line.startSec * fps());
    }
    setTimeout(() => {
      dragging = false;
    }, 0);
  };
  window.addEventListener("pointermove", onMove);
  window.addEventListener("pointerup", onUp);
  window.addEventListener("pointercancel", onUp);
}

function seekAtPointer(clientX: number): void {
  const left = $("sync-wave-inner").getBoundingClientRect().left;
  const t = clampLow((clientX - left) / pps(), 0, songLen());
  hooks.seekFrame(t * fps());
}

export function connectTiming(): void {
  connectTips($("timing-strip"));
  const el = area();
  el.addEventListener("mousedown", (ev) => {
    if (dragging || (ev.target as HTMLElement).closest(".region")) return;
    scrubbing = true;
    ev.preventDefault();
    seekAtPointer(ev.clientX);
  });
  window.addEventListener("mousemove", (ev) => {
    if (scrubbing) seekAtPointer(ev.clientX);
  });
  window.addEventListener("mouseup", () => {
    scrubbing = false;
  });
  el.addEventListener("scroll", () => {
    drawWaveform();
    schedulePeaks();
  });
  el.addEventListener(
    "wheel",
    (ev) => {
      if (ev.ctrlKey || ev.metaKey) {
        ev.preventDefault();
        const anchor = ev.clientX - el.getBoundingClientRect().left;
        zoomTo(state.zoom * Math.exp(-0.0015 * ev.deltaY), anchor);
      } else if (ev.deltaX === 0 && ev.deltaY !== 0 && state.zoom > 1) {
        ev.preventDefault();
        el.scrollLeft += ev.deltaY;
      }
    },
    { passive: false },
  );
  new ResizeObserver(() => layoutTimeline()).observe(el);

  const slider = $input("sync-zoom");
  slider.addEventListener("input", () => zoomTo(zoomFromSlider(Number(slider.value))));
  $("sync-zoom-val").addEventListener("click", () => zoomTo(1));
  $("sync-tb-play").addEventListener("click", hooks.togglePlay);
  $("sync-back2").addEventListener("click", () => hooks.seekFrame(state.currentFrame - 2 * fps()));
  $("sync-fwd2").addEventListener("click", () => hooks.seekFrame(state.currentFrame + 2 * fps()));
  $("sync-mark").addEventListener("click", markLine);
  $("sync-clear").addEventListener("click", clearLine);
  $("sync-autotime").addEventListener("click", () => void hooks.startAutoTime());
  $("range-clear").addEventListener("click", () => {
    clearRange();
    refreshLines();
  });
}
