// The preview pane (the native surface laid over `preview-hole`), the transport
// and playback of the music and the background sound.
import { decodeBytes, errorText, invoke, listen, onWindowMoved } from "./bridge";
import { $, $input, bytesUrl, devicePixelRatio, fileBytes, isShown } from "./dom";
import { fps, frameCount, songLen, state } from "./state";
import type { AudioMeta, Project } from "./types";
import { devicePixels, fitHole as fitBox, parseSizeValue, sizeValue } from "./lib/geometry";
import { timeText } from "./lib/time";
import { LatestFrame } from "./lib/requests";
import { audioFormatName, audioType } from "./lib/media-type";
import { fileIsMissing, missingSongText } from "./lib/missing-song";
import { bgSoundPosition, bgSoundStarts, clampFrame, clampVolume } from "./lib/timeline";
import { hooks } from "./hooks";
import { MODALS } from "./modal";

const RESIZE_DELAY_MS = 60;
const OVERLAYS = ["project-dropdown", ...MODALS];

let previewAttached = false;
let attachInFlight: Promise<void> | null = null;
let previewVisible = true;
// While playing, the preview shows the backdrop picture decoded so far rather
// than wait for each one; paused, it waits for the picture of its frame.
const frames = new LatestFrame((frame) =>
  invoke("preview_render", { project: state.project, frame, playing: state.playing }).catch((err) =>
    console.error("preview_render failed", err),
  ),
);
let resizeTimer: ReturnType<typeof setTimeout> | null = null;
let repositionPending = false;
let overlayCheckQueued = false;

// --- sizing ---

export function fitHole(): void {
  const box = $("canvas-wrap");
  const { width, height } = fitBox(state.project.width, state.project.height, box.clientWidth, box.clientHeight);
  const hole = $("preview-hole");
  hole.style.width = `${width}px`;
  hole.style.height = `${height}px`;
}

export function applyAspect(): void {
  const { width, height } = state.project;
  document.documentElement.style.setProperty("--proj-ar", `${width} / ${height}`);
  document.body.classList.toggle("proj-vertical", width < height);
  const active = sizeValue(width, height);
  for (const btn of document.querySelectorAll<HTMLElement>("#canvas-format .fmt-btn")) {
    btn.classList.toggle("active", btn.dataset.size === active);
  }
}

export function setCanvasSize(width: number, height: number): void {
  const project = state.project;
  if (project.width === width && project.height === height) return;
  project.width = width;
  project.height = height;
  hooks.clearThumbnailCaches();
  applyAspect();
  fitHole();
  rerender();
  hooks.renderInspector();
  hooks.scheduleSave();
}

export function setScrubRange(): void {
  const scrub = $input("scrub");
  scrub.max = String(frameCount() - 1);
  scrub.value = String(state.currentFrame);
}

// --- the native surface ---

function holeRect() {
  const r = $("preview-hole").getBoundingClientRect();
  const ratio = devicePixelRatio();
  return {
    x: r.left,
    y: r.top,
    w: r.width,
    h: r.height,
    paneW: devicePixels(r.width, ratio),
    paneH: devicePixels(r.height, ratio),
  };
}

export async function reportHoleRect(): Promise<void> {
  const rect = holeRect();
  if (!previewAttached) {
    if (!attachInFlight) {
      attachInFlight = invoke("preview_attach", { project: state.project, ...rect })
        .then(() => {
          previewAttached = true;
          if (!previewVisible) {
            invoke("preview_set_visible", { visible: false }).catch((err) => console.error("preview_set_visible failed", err));
          }
        })
        .catch((err) => console.error("preview_attach failed", err))
        .finally(() => {
          attachInFlight = null;
        });
    }
    await attachInFlight;
    if (previewAttached) requestFrame(state.currentFrame, true);
    return;
  }
  try {
    await invoke("preview_resize", rect);
    requestFrame(state.currentFrame, true);
  } catch (err) {
    console.error("preview_resize failed", err);
  }
}

function reportHoleRectDelayed(): void {
  if (resizeTimer !== null) clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    resizeTimer = null;
    void reportHoleRect();
  }, RESIZE_DELAY_MS);
}

function reposition(): void {
  if (!previewAttached || repositionPending) return;
  repositionPending = true;
  requestAnimationFrame(() => {
    repositionPending = false;
    const { x, y, w, h } = holeRect();
    invoke("preview_reposition", { x, y, w, h }).catch((err) => console.error("preview_reposition failed", err));
  });
}

/** Shows a frame; one request in flight, the newest one waiting. */
export function requestFrame(frame: number, force = false): void {
  const f = clampFrame(frame, frameCount());
  state.currentFrame = f;
  if (previewAttached) frames.request(f, force);
}

/** The current frame again, after an edit that changes the picture. */
export function rerender(): void {
  requestFrame(state.currentFrame, true);
}

export function syncOverlayVisibility(): void {
  if (overlayCheckQueued) return;
  overlayCheckQueued = true;
  queueMicrotask(() => {
    overlayCheckQueued = false;
    const visible = !OVERLAYS.some((id) => isShown($(id)));
    if (visible === previewVisible) return;
    previewVisible = visible;
    if (previewAttached) {
      invoke("preview_set_visible", { visible }).catch((err) => console.error("preview_set_visible failed", err));
    }
  });
}

// --- seeking and playback ---

export function seekFrame(frame: number, fromClock = false): void {
  const f = clampFrame(frame, frameCount());
  state.currentFrame = f;
  $input("scrub").value = String(f);
  $("time-label").textContent = timeText(f / fps());
  if (!fromClock) {
    const t = f / fps();
    if (music) music.currentTime = t;
    seekBgSound(t);
  }
  requestFrame(f);
  hooks.showTime();
}

let music: HTMLAudioElement | null = null;
let musicUrl: string | null = null;
let bgSound: HTMLAudioElement | null = null;
let bgUrl: string | null = null;
let clockStart = 0;
let clockStartSec = 0;
// Each start of playback gets its own loop; a loop from an earlier start ends itself.
let playGeneration = 0;

/** The music's position in seconds, or null without music. */
export function musicTime(): number | null {
  return music ? music.currentTime : null;
}

export function hasMusic(): boolean {
  return music !== null;
}

// The open project's song when its file is gone from the library.
let songMissing: AudioMeta | null = null;

export function missingSong(): AudioMeta | null {
  return songMissing;
}

/** Marks `audio`, the song of `project`, as gone from the library, if that project is still open; false otherwise. */
function markSongMissing(project: Project, audio: AudioMeta): boolean {
  if (state.project !== project || project.audio !== audio) return false;
  if (songMissing?.assetId !== audio.assetId) {
    songMissing = audio;
    hooks.renderInspector();
  }
  return true;
}

/**
 * The open project's song when its file has gone from the library, else null.
 * The editor plays its own copy, read as the project opened, so a file moved
 * away since is found only by asking; a file put back ends the mark.
 */
export async function checkSong(): Promise<AudioMeta | null> {
  const project = state.project;
  const audio = project.audio;
  if (!audio) return null;
  let there: boolean;
  try {
    there = await invoke<boolean>("asset_exists", { assetId: audio.assetId });
  } catch (err) {
    console.error("asset_exists failed", err);
    return songMissing;
  }
  if (!there) return markSongMissing(project, audio) ? audio : null;
  if (songMissing?.assetId === audio.assetId && state.project === project) {
    songMissing = null;
    hooks.renderInspector();
    reloadMusic(project);
  }
  return null;
}

function setPlaySymbols(): void {
  const sym = state.playing ? "⏸" : "▶";
  $("btn-play").textContent = sym;
  const tb = $("sync-tb-play").querySelector(".sym");
  if (tb) tb.textContent = sym;
}

export function stopPlayback(): void {
  const wasPlaying = state.playing;
  state.playing = false;
  setPlaySymbols();
  bgSound?.pause();
  // The last frame played may show an earlier backdrop picture: show its own.
  if (wasPlaying) rerender();
}

function followMusic(el: HTMLAudioElement, generation: number): void {
  if (!state.playing || music !== el || generation !== playGeneration) return;
  seekFrame(el.currentTime * fps(), true);
  requestAnimationFrame(() => followMusic(el, generation));
}

function clockTick(generation: number): void {
  if (!state.playing || music || generation !== playGeneration) return;
  const t = clockStartSec + (performance.now() - clockStart) / 1000;
  if (t >= songLen()) {
    stopPlayback();
    return;
  }
  seekFrame(t * fps(), true);
  requestAnimationFrame(() => clockTick(generation));
}

export function togglePlay(): void {
  if (music) {
    if (state.playing) music.pause();
    else music.play().catch((err) => musicRefused(err));
    return;
  }
  if (state.playing) {
    stopPlayback();
    return;
  }
  state.playing = true;
  setPlaySymbols();
  startBgSound();
  clockStart = performance.now();
  clockStartSec = state.currentFrame / fps();
  const generation = ++playGeneration;
  requestAnimationFrame(() => clockTick(generation));
}

/**
 * The web view may have no decoder for a song the library took (AAC in an .m4a
 * here): Play then did nothing at all. The user is told why; the export reads
 * the song on its own and is not affected. A start cut short by a pause is not
 * a refusal.
 */
function musicRefused(err: unknown): void {
  console.error("music play failed", err);
  const unplayable = music?.error != null || (err instanceof DOMException && err.name === "NotSupportedError");
  if (!unplayable) return;
  // The system's own words (a GStreamer or DOM error) mean nothing to the user: the format does.
  const format = audioFormatName(state.project.audio?.name ?? "");
  window.alert(
    `The song cannot be played in the editor: the system has no decoder for ${format} audio. ` +
      `The exported video still carries it. To time lines by ear here, load the song as MP3, WAV, FLAC or Ogg.`,
  );
}

function musicElement(): HTMLAudioElement {
  if (music) return music;
  const el = new Audio();
  el.addEventListener("play", () => {
    if (music !== el) return;
    state.playing = true;
    setPlaySymbols();
    startBgSound();
    const generation = ++playGeneration;
    requestAnimationFrame(() => followMusic(el, generation));
  });
  const stop = () => {
    if (music === el) stopPlayback();
  };
  el.addEventListener("pause", stop);
  el.addEventListener("ended", stop);
  music = el;
  return el;
}

function loadMusic(url: string): void {
  if (musicUrl) URL.revokeObjectURL(musicUrl);
  musicUrl = url;
  musicElement().src = url;
}

// --- background sound ---

function applyBgSettings(): void {
  if (!bgSound) return;
  bgSound.loop = state.project.backgroundSoundLoop;
  bgSound.volume = clampVolume(state.project.backgroundSoundVolume);
}

export { applyBgSettings };

function seekBgSound(t: number): void {
  const sound = state.project.backgroundSound;
  if (!bgSound || !sound) return;
  const pos = bgSoundPosition(t, sound.durationSec, state.project.backgroundSoundLoop);
  if (pos !== null) bgSound.currentTime = pos;
}

function startBgSound(): void {
  const sound = state.project.backgroundSound;
  if (!bgSound || !sound) return;
  const t = state.currentFrame / fps();
  if (!bgSoundStarts(t, sound.durationSec, state.project.backgroundSoundLoop)) return;
  seekBgSound(t);
  bgSound.play().catch(() => {
    /* a refused start leaves the song playing on its own */
  });
}

function loadBgSound(url: string): void {
  if (bgUrl) URL.revokeObjectURL(bgUrl);
  bgUrl = url;
  if (!bgSound) bgSound = new Audio();
  bgSound.src = url;
  applyBgSettings();
}

export function removeBgSound(): void {
  state.project.backgroundSound = null;
  unload(bgSound);
  if (bgUrl) URL.revokeObjectURL(bgUrl);
  bgUrl = null;
  bgSound = null;
  hooks.renderInspector();
  hooks.scheduleSave();
}

/**
 * Empties a player: a paused one still holds its song and the decoder chosen
 * for it, and the web view may hand that state on to the next player.
 */
function unload(el: HTMLAudioElement | null): void {
  if (!el) return;
  el.pause();
  el.removeAttribute("src");
  el.load();
}

/** Stops playback and lets go of both audio elements (the project is being replaced). */
export function releaseMedia(): void {
  songMissing = null;
  stopPlayback();
  const [oldMusic, oldBg] = [music, bgSound];
  music = bgSound = null; // first, so the players' own events no longer count
  unload(oldMusic);
  unload(oldBg);
  if (musicUrl) URL.revokeObjectURL(musicUrl);
  if (bgUrl) URL.revokeObjectURL(bgUrl);
  musicUrl = bgUrl = null;
}

async function readAssetUrl(meta: AudioMeta): Promise<string> {
  const bytes = decodeBytes(await invoke("read_asset_bytes", { assetId: meta.assetId }));
  return bytesUrl(bytes, audioType(meta.assetId) || audioType(meta.name));
}

/** Loads the project's song from the library unless music is already loaded. */
export function reloadMusic(project: Project): void {
  const audio = project.audio;
  if (!audio || music) return;
  readAssetUrl(audio)
    .then((url) => {
      // The user may have switched projects while the bytes travelled.
      if (state.project !== project || music) return URL.revokeObjectURL(url);
      loadMusic(url);
    })
    .catch((err) => {
      console.error("audio reload failed", err);
      if (!fileIsMissing(errorText(err))) return;
      // Said once, as the project opens; the Audio tab, Auto-time and the export keep saying it.
      if (markSongMissing(project, audio)) window.alert(missingSongText(audio));
    });
}

export function reloadBgSound(project: Project): void {
  const sound = project.backgroundSound;
  if (!sound || bgSound) return;
  readAssetUrl(sound)
    .then((url) => {
      if (state.project !== project || bgSound) return URL.revokeObjectURL(url);
      loadBgSound(url);
    })
    .catch((err) => console.error("background sound reload failed", err));
}

/**
 * Brings a chosen sound file into the library. The library takes any bytes and
 * gives a length of 0 when it cannot read one: such a file (damaged, or not
 * sound at all) would turn the project into a silent song of no length, so it
 * is refused and the project keeps what it had.
 */
async function importSound(file: File): Promise<AudioMeta> {
  const meta = await invoke<AudioMeta>("import_audio_bytes", { name: file.name, bytes: await fileBytes(file) });
  if (!(meta.durationSec > 0)) throw `no sound could be read from ${file.name}: it is damaged or not an audio file`;
  return meta;
}

async function importMusic(file: File): Promise<void> {
  const project = state.project;
  const meta = await importSound(file);
  if (state.project !== project) return;
  project.audio = meta;
  songMissing = null;
  loadMusic(URL.createObjectURL(file));
  setScrubRange();
  hooks.resetWaveform();
  hooks.refreshLines();
  hooks.renderInspector();
  seekFrame(0);
  hooks.scheduleSave();
}

async function importBgSound(file: File): Promise<void> {
  const project = state.project;
  const meta = await importSound(file);
  if (state.project !== project) return;
  project.backgroundSound = meta;
  loadBgSound(URL.createObjectURL(file));
  if (state.playing) startBgSound();
  hooks.renderInspector();
  hooks.scheduleSave();
}

function onFileChosen(id: string, action: (file: File) => Promise<void>, what: string): void {
  const input = $input(id);
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    input.value = "";
    if (!file) return;
    action(file).catch((err) => {
      console.error(`${what} import failed: ${errorText(err)}`);
      window.alert(`${what} import failed: ${errorText(err)}`);
    });
  });
}

function watchPixelRatio(): void {
  const query = window.matchMedia(`(resolution: ${devicePixelRatio()}dppx)`);
  query.addEventListener(
    "change",
    () => {
      reposition();
      reportHoleRectDelayed();
      watchPixelRatio();
    },
    { once: true },
  );
}

export function connectPreview(): void {
  new ResizeObserver(() => fitHole()).observe($("canvas-wrap"));
  new ResizeObserver(() => {
    reposition();
    reportHoleRectDelayed();
  }).observe($("preview-hole"));
  window.addEventListener("resize", () => {
    reposition();
    reportHoleRectDelayed();
  });
  onWindowMoved(reposition);
  // A paused frame drawn before its backdrop picture was decoded (a clip just
  // loaded, a slow one): the back end says when the picture is in.
  listen("preview_backdrop_ready", (payload) => {
    const frame = (payload as { frame?: unknown } | null)?.frame;
    if (!state.playing && frame === state.currentFrame) rerender();
  });
  // A small window scrolls the page, a short one the preview pane: the surface follows the hole.
  window.addEventListener("scroll", reposition, { passive: true });
  $("preview-pane").addEventListener("scroll", reposition, { passive: true });
  watchPixelRatio();

  $("btn-play").addEventListener("click", togglePlay);
  const scrub = $input("scrub");
  scrub.addEventListener("input", () => {
    if (state.playing) {
      stopPlayback();
      music?.pause();
    }
    seekFrame(Number(scrub.value));
  });
  for (const btn of document.querySelectorAll<HTMLElement>("#canvas-format .fmt-btn")) {
    btn.addEventListener("click", () => {
      const size = parseSizeValue(btn.dataset.size ?? "");
      if (size) setCanvasSize(size.width, size.height);
    });
  }
  $("btn-audio").addEventListener("click", () => $input("audio-file").click());
  onFileChosen("audio-file", importMusic, "Music");
  onFileChosen("bg-sound-file", importBgSound, "Background sound");
}
