// The long-running jobs: video export, auto-time and the thumbnail dialog.
import { errorText, invoke, listen, saveDialog } from "./bridge";
import { $, $input, devicePixelRatio, show } from "./dom";
import { fps, frameCount, state } from "./state";
import type { AudioMeta, RenderDone, RenderProgress } from "./types";
import { thumbPreviewSize } from "./lib/geometry";
import { slugify } from "./lib/slug";
import { missingSongText, noteSentence } from "./lib/missing-song";
import { elapsedText, roundMs, timeText } from "./lib/time";
import { clampLow } from "./lib/timeline";
import { hooks } from "./hooks";
import { setModal } from "./modal";

// --- video export ---

function setExportBar(percent: number): void {
  $("export-fill").style.width = `${percent}%`;
}

function setExportLabel(text: string): void {
  $("export-label").textContent = text;
}

/** A word on the finished video (its song was missing, say); "" hides it. */
function setExportNote(text: string): void {
  const note = $("export-note");
  note.textContent = text;
  show(note, text !== "");
}

// A failure late in an export (muxing, moving the file into place) comes after
// every frame was counted: the full bar then turns to the failure colour, so
// it never reads as a finished video.
function setExportFailed(failed: boolean): void {
  $("export-panel").classList.toggle("failed", failed);
}

// The panel tells of the last export, running or ended, and belongs to the
// project it was made from: over another project it would read as that one's.
let exportOwner: string | null = null;

/** Shows the export panel while the project of the last export is open, and only then. */
export function syncExportPanel(): void {
  show($("export-panel"), exportOwner !== null && exportOwner === state.project.id);
}

async function exportVideo(): Promise<void> {
  const range = hooks.exportRange();
  // A song whose file left the library after it was loaded is said as the export starts, not at its end.
  const gone = await hooks.checkSong();
  const stem = slugify(state.project.title);
  let outPath: string | null;
  try {
    outPath = await saveDialog({
      title: range ? `Export lines ${range.lo + 1}–${range.hi + 1} to…` : "Export video to…",
      defaultPath: range ? `${stem}-lines-${range.lo + 1}-${range.hi + 1}.mp4` : `${stem}.mp4`,
      filters: [{ name: "MP4 video", extensions: ["mp4"] }],
    });
  } catch (err) {
    setExportLabel(`Export error: ${errorText(err)}`);
    setExportFailed(true);
    return;
  }
  if (!outPath) return;
  exportOwner = state.project.id;
  syncExportPanel();
  setExportFailed(false);
  setExportLabel("Starting…");
  setExportNote(gone ? missingSongText(gone) : "");
  setExportBar(0);
  try {
    await invoke("export_video_cmd", {
      project: state.project,
      outPath,
      startLineId: range ? range.startLineId : null,
      endLineId: range ? range.endLineId : null,
    });
  } catch (err) {
    setExportLabel(`Export error: ${errorText(err)}`);
    setExportFailed(true);
  }
}

function connectExportEvents(): void {
  listen("render_progress", (payload) => {
    const { done, total } = payload as RenderProgress;
    setExportBar(total > 0 ? clampLow((done / total) * 100, 0, 100) : 0);
    setExportLabel(`Rendering ${done}/${total}`);
    setExportFailed(false);
  });
  listen("render_done", (payload) => {
    const done = payload as RenderDone;
    setExportBar(100);
    setExportLabel(`Done (${done.encoder}) → ${done.path}`);
    setExportNote(typeof done.note === "string" ? noteSentence(done.note) : "");
    setExportFailed(false);
  });
  listen("render_error", (payload) => {
    setExportLabel(`Export failed: ${typeof payload === "string" ? payload : errorText(payload)}`);
    setExportFailed(true);
  });
}

// --- auto-time ---

let aligning = false;
let ticker: ReturnType<typeof setInterval> | null = null;
const AUTOTIME_TEXT = "✨ Auto-time";

function setAlignProgress(fraction: unknown, label?: string): void {
  const fill = $("align-fill");
  if (typeof fraction === "number" && Number.isFinite(fraction)) {
    fill.classList.remove("indeterminate");
    fill.style.width = `${clampLow(fraction * 100, 0, 100)}%`;
  } else {
    fill.classList.add("indeterminate");
    fill.style.width = "";
  }
  if (label !== undefined) $("align-label").textContent = label;
}

function setAlignNote(text: string): void {
  $("align-note").textContent = text;
}

// The way out a failed auto-time offers when the service itself cannot be
// found or started here; a service that ran and failed says why in the label.
export const AUTOTIME_FAILED_NOTE =
  "Auto-timing needs the external alignment service, which is not available here. " +
  "You can time the lines by hand: play the song and press T as each line starts.";

// The back end's texts for a service that is not installed or does not start.
const SERVICE_MISSING = [
  /found \(align-service\//,
  /^BRUMEL_ALIGN_\w+ does not exist/,
  /^bundled venv has no site-packages/,
  /^failed to spawn alignment sidecar/,
  /^alignment sidecar did not become healthy/,
];

export function serviceMissing(error: string): boolean {
  return SERVICE_MISSING.some((pattern) => pattern.test(error));
}

function setAlignFailed(failed: boolean, detail = ""): void {
  $("align-panel").classList.toggle("failed", failed);
  show($("align-spinner"), !failed);
  show($("align-dismiss"), failed);
  $("align-note").title = detail;
}

function songGoneText(song: AudioMeta): string {
  return `Load audio first: ${missingSongText(song)}`;
}

export async function startAutoTime(): Promise<void> {
  if (aligning) return;
  if (!hooks.hasMusic()) {
    const missing = hooks.missingSong();
    return window.alert(missing ? songGoneText(missing) : "Load audio first.");
  }
  if (state.project.lines.length === 0) return window.alert("Import lyrics first.");
  const separate = $input("align-separate").checked;
  aligning = true;
  show($("align-panel"), true);
  setAlignFailed(false);
  setAlignNote("");
  setAlignProgress(null, "Starting the alignment engine…");
  const button = $("btn-autotime") as HTMLButtonElement;
  button.disabled = true;
  button.classList.add("busy");
  button.textContent = "Auto-timing…";
  const started = performance.now();
  $("align-elapsed").textContent = "0:00";
  ticker = setInterval(() => {
    $("align-elapsed").textContent = elapsedText(performance.now() - started);
  }, 500);
  const project = state.project;
  try {
    // The alignment reads the library's file, which may have gone since the song was loaded.
    const gone = await hooks.checkSong();
    if (gone) {
      show($("align-panel"), false);
      return window.alert(songGoneText(gone));
    }
    const times = await invoke<Record<string, number>>("align", { project, language: "", separate, device: "" });
    let count = 0;
    for (const line of project.lines) {
      const t = times[line.id];
      if (Object.prototype.hasOwnProperty.call(times, line.id) && typeof t === "number") {
        line.startSec = roundMs(t);
        count++;
      }
    }
    setAlignProgress(1, `Auto-timed ${count} lines`);
    setAlignNote("");
    if (state.project === project) {
      hooks.refreshLines();
      hooks.rerender();
      hooks.scheduleSave();
    } else {
      // Another project was opened meanwhile: the times still belong in the aligned one.
      invoke("save_project", { project }).catch((err) => console.error("save_project failed", err));
    }
    setTimeout(() => {
      if (!aligning) show($("align-panel"), false);
    }, 3000);
  } catch (err) {
    console.error("align failed", err);
    const reason = errorText(err);
    // Without the service the user can only time by hand: that leads, and
    // the back end's own words (meant for whoever installs it) follow.
    if (serviceMissing(reason)) {
      setAlignProgress(0, AUTOTIME_FAILED_NOTE);
      setAlignNote(`Details: ${reason}`);
    } else {
      setAlignProgress(0, `Auto-time failed: ${reason}`);
      setAlignNote("");
    }
    setAlignFailed(true, reason);
  } finally {
    aligning = false;
    if (ticker !== null) clearInterval(ticker);
    ticker = null;
    button.disabled = false;
    button.classList.remove("busy");
    button.textContent = AUTOTIME_TEXT;
  }
}

function connectAlignEvents(): void {
  listen("align_progress", (payload) => {
    if (!aligning) return; // a late report must not cover the outcome
    const p = (payload ?? {}) as { fraction?: unknown; message?: unknown; stage?: unknown };
    const label = p.message || p.stage || "Aligning…";
    setAlignProgress(p.fraction, String(label));
  });
  listen("model_download_progress", (payload) => {
    const p = (payload ?? {}) as { stage?: unknown; model?: unknown };
    if (p.stage === "start") {
      setAlignProgress(null, `Downloading ${String(p.model)} model…`);
      setAlignNote("First run only — fetching ~1.3 GB of models. This can take a few minutes.");
    } else if (p.stage === "done") {
      setAlignNote("");
    }
  });
}

// --- thumbnail dialog ---

const THUMB_DELAY_MS = 120;
let thumbFrame = 0;
let thumbTimer: ReturnType<typeof setTimeout> | null = null;
let thumbToken = 0;
let thumbExporting = false;

/** The status line, cut to one line; the whole of it shows on hover. */
function setThumbStatus(text: string): void {
  const status = $("thumb-status");
  status.textContent = text;
  status.title = text;
}

function setThumbFrame(frame: number): void {
  thumbFrame = frame;
  $("thumb-time").textContent = timeText(frame / fps());
}

async function requestThumbPreview(): Promise<void> {
  const token = ++thumbToken;
  const spinner = $("thumb-spinner");
  show(spinner, true);
  const { width, height } = thumbPreviewSize(state.project.width, state.project.height, devicePixelRatio());
  try {
    const url = await invoke<string>("thumbnail_preview", { project: state.project, frame: thumbFrame, width, height });
    if (token === thumbToken) ($("thumb-preview") as HTMLImageElement).src = url;
  } catch (err) {
    if (token === thumbToken) setThumbStatus(`Preview failed: ${errorText(err)}`);
  } finally {
    if (token === thumbToken) show(spinner, false);
  }
}

function openThumbDialog(): void {
  const scrub = $input("thumb-scrub");
  scrub.max = String(frameCount() - 1);
  scrub.value = String(state.currentFrame);
  setThumbFrame(state.currentFrame);
  setThumbStatus("");
  $("thumb-preview").removeAttribute("src");
  setModal("thumb-modal", true);
  void requestThumbPreview();
}

function closeThumbDialog(): void {
  if (thumbTimer !== null) clearTimeout(thumbTimer);
  thumbTimer = null;
  thumbToken++;
  show($("thumb-spinner"), false);
  setModal("thumb-modal", false);
}

async function exportThumb(): Promise<void> {
  if (thumbExporting) return;
  let outPath: string | null;
  try {
    outPath = await saveDialog({
      title: "Export thumbnail to…",
      defaultPath: `${slugify(state.project.title)}-thumbnail.png`,
      filters: [{ name: "PNG image", extensions: ["png"] }],
    });
  } catch (err) {
    setThumbStatus(`Export error: ${errorText(err)}`);
    return;
  }
  if (!outPath) return;
  const button = $("thumb-export") as HTMLButtonElement;
  thumbExporting = true;
  button.disabled = true;
  setThumbStatus("Exporting…");
  try {
    const path = await invoke<string>("export_thumbnail_cmd", { project: state.project, frame: thumbFrame, outPath });
    setThumbStatus(`Saved → ${path}`);
  } catch (err) {
    setThumbStatus(`Export failed: ${errorText(err)}`);
  } finally {
    thumbExporting = false;
    button.disabled = false;
  }
}

export function connectDialogs(): void {
  $("btn-export").addEventListener("click", () => void exportVideo());
  $("btn-autotime").addEventListener("click", () => void startAutoTime());
  $("align-dismiss").addEventListener("click", () => {
    setAlignFailed(false);
    show($("align-panel"), false);
  });
  $("btn-thumb").addEventListener("click", openThumbDialog);
  const scrub = $input("thumb-scrub");
  scrub.addEventListener("input", () => {
    setThumbFrame(Number(scrub.value));
    if (thumbTimer !== null) clearTimeout(thumbTimer);
    thumbTimer = setTimeout(() => {
      thumbTimer = null;
      void requestThumbPreview();
    }, THUMB_DELAY_MS);
  });
  $("thumb-cancel").addEventListener("click", closeThumbDialog);
  $("thumb-export").addEventListener("click", () => void exportThumb());
  connectExportEvents();
  connectAlignEvents();
}
