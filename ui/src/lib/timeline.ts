// Timing maths shared by playback, the timing strip and the export range.
import type { LineKind, LyricLine, Project } from "../types";
import { roundMs } from "./time";

export const MIN_ZOOM = 1;
export const MAX_ZOOM = 200;
const RULER_STEPS = [1, 2, 5, 10, 15, 30, 60, 120, 300];
const RULER_MIN_SPACING = 78;
/** Shortest region an edge drag can leave. */
export const MIN_REGION = 0.1;

/** Clamp where the lower bound wins when the bounds cross. */
export function clampLow(x: number, lo: number, hi: number): number {
  return Math.max(lo, Math.min(x, hi));
}

export function songLength(project: Pick<Project, "audio">): number {
  return project.audio ? project.audio.durationSec : 10;
}

export function totalFrames(project: Pick<Project, "audio" | "fps">): number {
  return Math.max(1, Math.round(songLength(project) * project.fps) || 0);
}

/** A frame number rounded and kept inside 0 … total − 1. */
export function clampFrame(frame: number, total: number): number {
  const f = Math.round(frame);
  return Number.isFinite(f) ? clampLow(f, 0, total - 1) : 0;
}

export function isTimed(line: LyricLine): line is LyricLine & { startSec: number } {
  return typeof line.startSec === "number";
}

/** Kept up when nothing else ends a line of a kind the project's map does not name. */
const DEFAULT_MAX_SECONDS = 5;
/** An untimed line comes up this long before the next timed one. */
const LEAD_SECONDS = 2;

/** The frames a line is on screen: first frame and length (at least 1). */
export interface LineSpan {
  firstFrame: number;
  lengthFrames: number;
}

/** Seconds × rate to a frame, halves away from zero (NaN gives 0), as the export rounds. */
function toFrame(seconds: number, rate: number): number {
  const x = seconds * rate;
  const r = x < 0 ? -Math.round(-x) : Math.round(x);
  return Number.isNaN(r) ? 0 : r;
}

/** The longest time a line of `kind` stays up: the project's entry (a 32-bit float) or 5 s. */
function maxSeconds(byKind: unknown, kind: LineKind): number {
  const value = byKind && typeof byKind === "object" ? (byKind as Record<string, unknown>)[kind] : undefined;
  return typeof value === "number" ? Math.fround(value) : DEFAULT_MAX_SECONDS;
}

/** Every line's start in seconds, estimated where missing. */
function startSeconds(lines: LyricLine[], songSeconds: number): number[] {
  const n = lines.length;
  if (!lines.some(isTimed)) return lines.map((_, j) => (songSeconds * j) / n);
  const starts = new Array<number>(n);
  let next = songSeconds - LEAD_SECONDS;
  for (let k = n - 1; k >= 0; k--) {
    const line = lines[k];
    if (isTimed(line)) next = starts[k] = line.startSec;
    else starts[k] = Math.max(next - LEAD_SECONDS, 0);
  }
  return starts;
}

/**
 * Where the video shows each line, in frames: the same rule the export's
 * composition follows (an explicit end when it lies past the start, else the
 * kind's maximum time up to the next line's start, estimated or not, or the
 * song's end), so a region on the timing strip covers what the video shows.
 */
export function lineSpans(project: Pick<Project, "lines" | "fps" | "audio" | "maxSecondsByKind">): LineSpan[] {
  const { lines } = project;
  if (lines.length === 0) return [];
  const rate = project.fps;
  const total = totalFrames(project);
  const starts = startSeconds(lines, total / rate);
  return lines.map((line, i) => {
    const s = toFrame(starts[i], rate);
    let length: number | null = null;
    if (typeof line.endSec === "number" && Number.isFinite(line.endSec)) {
      const e = toFrame(line.endSec, rate);
      if (e > s) length = e - s;
    }
    if (length === null) {
      const cap = toFrame(maxSeconds(project.maxSecondsByKind, line.kind), rate);
      const limit = i + 1 < lines.length ? toFrame(starts[i + 1], rate) : total;
      length = Math.min(cap, limit - s);
    }
    return { firstFrame: Math.max(s, 0), lengthFrames: Math.max(length, 1) };
  });
}

/** The second at which a line leaves the screen. */
export function spanEnd(span: LineSpan, fps: number): number {
  return (span.firstFrame + span.lengthFrames) / fps;
}

export interface ExportRange {
  lo: number;
  hi: number;
  startLineId: string;
  endLineId: string;
}

export function exportRange(lines: LyricLine[], selected: number, rangeEnd: number | null): ExportRange | null {
  if (rangeEnd === null) return null;
  const lo = Math.min(selected, rangeEnd);
  const hi = Math.max(selected, rangeEnd);
  if (!lines[lo] || !lines[hi]) return null;
  return { lo, hi, startLineId: lines[lo].id, endLineId: lines[hi].id };
}

// --- zoom and geometry of the waveform ---

/** Pixels per second at zoom 1: the whole song fits the visible width. */
export function basePps(visibleWidth: number, songLen: number): number {
  const w = visibleWidth || 1000;
  // A song whose length could not be read (0) would give an endless scale and
  // requests for the seconds NaN: the view then spans one second.
  return Math.max(1, w / (songLen > 0 ? songLen : 1)) || 1;
}

export function clampZoom(z: number): number {
  return Number.isFinite(z) ? clampLow(z, MIN_ZOOM, MAX_ZOOM) : MIN_ZOOM;
}

export function zoomFromSlider(position: number): number {
  return Math.pow(MAX_ZOOM, position / 1000);
}

export function sliderFromZoom(zoom: number): number {
  return Math.round((1000 * Math.log(zoom)) / Math.log(MAX_ZOOM));
}

export function zoomLabel(zoom: number): string {
  return `${zoom.toFixed(1)}×`;
}

/** Scroll offset that keeps `second` under the anchor after a zoom. */
export function scrollForAnchor(second: number, pps: number, anchorX: number): number {
  return Math.max(0, second * pps - anchorX);
}

export function rulerStep(pps: number): number {
  for (const step of RULER_STEPS) if (step * pps >= RULER_MIN_SPACING) return step;
  return RULER_STEPS[RULER_STEPS.length - 1];
}

/** Tick seconds from 0 to the end of the song. */
export function rulerTicks(songLen: number, step: number): number[] {
  const ticks: number[] = [];
  // Bounded by the song length and the step, both positive.
  for (let i = 0; i * step <= songLen + 0.001; i++) ticks.push(i * step);
  return ticks;
}

/** New scroll offset when the playhead strays near an edge, or null to stay. */
export function followScroll(playheadX: number, scroll: number, visible: number): number | null {
  if (playheadX < scroll + 40 || playheadX > scroll + visible - 40) return Math.max(0, playheadX - 0.3 * visible);
  return null;
}

export interface PeaksRequest {
  startSec: number;
  endSec: number;
  buckets: number;
}

/** The span of peaks to fetch: the view plus half a view on each side, one per device pixel. */
export function peaksRequest(songLen: number, pps: number, scroll: number, areaWidth: number, ratio: number): PeaksRequest {
  const view = Math.max(1, Math.min(areaWidth, Math.round(songLen * pps) - scroll));
  const margin = 0.5 * view;
  const startSec = Math.max(0, (scroll - margin) / pps);
  const endSec = Math.min(songLen, (scroll + view + margin) / pps);
  const buckets = Math.max(1, Math.round((endSec - startSec) * pps * ratio) || 0);
  return { startSec, endSec, buckets };
}

/** Index of the peak that covers second s, or -1 outside the peaks' span. */
export function peakIndex(s: number, a: number, b: number, n: number): number {
  if (s < a || s > b || !(b > a) || n <= 0) return -1;
  return clampLow(Math.floor(((s - a) / (b - a)) * n), 0, n - 1);
}

// --- region dragging ---

export type DragMode = "move" | "start" | "end";

export interface DragStart {
  start: number;
  end: number; // displayed end
  songLen: number;
}

export interface Times {
  startSec: number;
  endSec: number;
}

/** Times of a dragged region after moving the pointer by dt seconds. */
export function dragRegion(mode: DragMode, from: DragStart, dt: number): Times {
  const { start: s0, end: e0, songLen } = from;
  switch (mode) {
    case "move": {
      // A line that starts past the song's end shows an end before its start;
      // moving it must not write that end into the line.
      const length = Math.max(0, e0 - s0);
      const s = clampLow(s0 + dt, 0, songLen - length);
      return { startSec: roundMs(s), endSec: roundMs(s + length) };
    }
    case "start": {
      const s = clampLow(s0 + dt, 0, e0 - MIN_REGION);
      return { startSec: roundMs(s), endSec: roundMs(e0) };
    }
    case "end": {
      const e = clampLow(e0 + dt, s0 + MIN_REGION, songLen);
      return { startSec: roundMs(s0), endSec: roundMs(e) };
    }
  }
}

/** A nudged start time, never below 0. */
export function nudged(start: number, delta: number): number {
  return roundMs(Math.max(0, start + delta));
}

// --- background sound ---

/** Position of the background sound at song second t, or null to leave it. */
export function bgSoundPosition(t: number, duration: number, loop: boolean): number | null {
  if (!(duration > 0)) return null;
  return loop ? t % duration : Math.min(t, duration);
}

/** Whether the background sound plays when playback starts at second t. */
export function bgSoundStarts(t: number, duration: number, loop: boolean): boolean {
  return loop || t < duration;
}

export function clampVolume(v: number): number {
  return Number.isFinite(v) ? clampLow(v, 0, 1) : 0;
}

/** The BPM field's bounds. */
export const MIN_BPM = 40;
export const MAX_BPM = 240;

/**
 * The tempo typed into the BPM field; 0 or not a number means the default.
 * Typed numbers are held to the field's bounds: the browser does not, and a
 * tempo the project cannot hold (1e39 overflows its 32-bit float) would make
 * every later save of the project fail.
 */
export function parseBpm(text: string): number {
  const n = Number(text);
  if (!Number.isFinite(n) || n === 0 || text.trim() === "") return 120;
  return clampLow(n, MIN_BPM, MAX_BPM);
}
