// A stand-in back end so the page runs in a plain browser: an in-memory project
// library, small component catalogues, a drawn "native" preview over the hole, and
// exports and alignments that report progress through the same events as the real
// program. Every call is recorded in window.__fake.calls.
import type { Transport } from "../src/bridge-core";
import type { AudioMeta, ComponentInfo, Field, LyricLine, Project } from "../src/types";
import { isTimed, lineSpans } from "../src/lib/timeline";

type Args = Record<string, unknown>;

const calls: Array<{ command: string; args: Args }> = [];
const emit = (event: string, payload: unknown) => window.__sorvelEmit?.(event, payload);
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
let counter = 0;
const uid = () => `${Date.now().toString(16)}${(counter++).toString(16)}`;
const clone = <T>(v: T): T => JSON.parse(JSON.stringify(v)) as T;

// --- catalogues ---

const FONTS = [
  ["anton", "Anton"], ["bebas", "Bebas Neue"], ["oswald", "Oswald"], ["archivo", "Archivo Black"],
  ["teko", "Teko"], ["montserrat", "Montserrat"], ["poppins", "Poppins"], ["pacifico", "Pacifico"],
].map(([value, label]) => ({ value, label }));

function baseFields(accent: string): Field[] {
  return [
    { key: "textColor", control: "color", label: "Text", group: "Colors", default: "#f8fafc" },
    { key: "sectionColor", control: "color", label: "Section label", group: "Colors", default: "#94a3b8" },
    { key: "accentColor", control: "color", label: "Accent", group: "Colors", default: accent },
    { key: "font", control: "select", label: "Font", group: "Type", options: FONTS, default: "anton" },
    { key: "uppercase", control: "toggle", label: "Uppercase", group: "Type", default: true },
    { key: "fontScale", control: "slider", label: "Font scale", group: "Type", min: 0.5, max: 1.6, step: 0.05, default: 1 },
  ];
}

function info(id: string, name: string, description: string, accent: string, fields: Field[]): ComponentInfo {
  const defaultConfig: Record<string, unknown> = {};
  for (const f of fields) defaultConfig[f.key] = f.default;
  return { meta: { id, name, description, accent }, schema: { fields }, defaultConfig };
}

const TEMPLATE_ROWS: Array<[string, string, string, string]> = [
  ["neon-pulse", "Neon Pulse", "Glowing words that throb on every beat.", "#f472b6"],
  ["karaoke-sweep", "Karaoke Sweep", "A colour wipe follows the sung line.", "#f59e0b"],
  ["typewriter", "Typewriter", "Letters land one by one with a soft click.", "#a3e635"],
  ["big-bold", "Big & Bold", "Huge stacked words that fill the frame.", "#fb7185"],
  ["subtitle-clean", "Clean Subtitle", "Understated captions low in the frame.", "#e2e8f0"],
  ["storybook", "Storybook", "Warm serif lines that drift in like a page turn.", "#fcd34d"],
  ["glitch", "Glitch", "RGB-split words that stutter into place.", "#22d3ee"],
  ["quote-card", "Quote Card", "Each line framed as a pull quote.", "#c084fc"],
];
const templates = TEMPLATE_ROWS.map(([id, name, desc, accent]) =>
  info(id, name, desc, accent, [
    ...baseFields(accent),
    { key: "position", control: "select", label: "Position", group: "Layout", options: [
      { value: "center", label: "Centre" }, { value: "lower", label: "Lower third" }, { value: "upper", label: "Top" }], default: "center" },
    { key: "beatPulse", control: "slider", label: "Beat pulse", group: "Motion", min: 0, max: 1, step: 0.05, default: 0.35 },
  ]),
);

const BG_ROWS: Array<[string, string, string, string]> = [
  ["bg-aurora", "Aurora", "Slow ribbons of light over deep blue.", "#38bdf8"],
  ["bg-sunset", "Sunset Grid", "A synthwave sun over a scrolling grid.", "#f97316"],
  ["bg-ink", "Ink Bloom", "Soft ink clouds that bloom with the beat.", "#a78bfa"],
  ["bg-noir", "Noir", "Plain black with a gentle vignette.", "#64748b"],
  ["bg-forest", "Forest Haze", "Green light through morning fog.", "#34d399"],
  ["bg-ember", "Embers", "Rising sparks on a dark red glow.", "#ef4444"],
];
const backgrounds = BG_ROWS.map(([id, name, desc, accent]) =>
  info(id, name, desc, accent, [
    { key: "colorA", control: "color", label: "Colour A", group: "Colors", default: accent },
    { key: "colorB", control: "color", label: "Colour B", group: "Colors", default: "#0b1020" },
    { key: "speed", control: "slider", label: "Speed", group: "Motion", min: 0, max: 3, step: 0.1, default: 1 },
    { key: "vignette", control: "slider", label: "Vignette", min: 0, max: 1, step: 0.05, default: 0.4 },
  ]),
);

const timeVisuals = [
  info("none", "None", "No time display.", "#6b7280", []),
  info("tv-progress", "Progress Bar", "A thin bar along the bottom edge.", "#f59e0b", [
    { key: "color", control: "color", label: "Bar", group: "Colors", default: "#f59e0b" },
    { key: "height", control: "slider", label: "Height", min: 2, max: 16, step: 1, default: 4 },
  ]),
  info("tv-timecode", "Timecode", "Minutes and seconds in a corner.", "#e5e7eb", [
    { key: "color", control: "color", label: "Text", group: "Colors", default: "#e5e7eb" },
    { key: "corner", control: "select", label: "Corner", options: [
      { value: "tl", label: "Top left" }, { value: "tr", label: "Top right" }, { value: "bl", label: "Bottom left" }, { value: "br", label: "Bottom right" }], default: "br" },
    { key: "showTotal", control: "toggle", label: "Show total", default: false },
  ]),
];

const backdropInfo = info("background-video", "Video backdrop", "A looped user video behind the lyrics.", "#ffffff", [
  { key: "fit", control: "select", label: "Fit", options: [{ value: "cover", label: "Cover" }, { value: "contain", label: "Contain" }], default: "cover" },
  { key: "scrim", control: "slider", label: "Scrim", min: 0, max: 1, step: 0.05, default: 0.35 },
  { key: "blur", control: "slider", label: "Blur", min: 0, max: 40, step: 1, default: 0 },
  { key: "brightness", control: "slider", label: "Brightness", min: 0.2, max: 1.5, step: 0.05, default: 1 },
  { key: "blendMode", control: "select", label: "Blend", options: [{ value: "normal", label: "Normal" }, { value: "screen", label: "Screen" }], default: "normal" },
  { key: "overlayOpacity", control: "slider", label: "Overlay opacity", min: 0, max: 1, step: 0.05, default: 1 },
]);

// --- library ---

function emptyProject(): Project {
  const now = Date.now();
  return {
    version: 1, id: uid(), title: "Untitled", audio: null, fps: 30, bpm: 120, width: 1920, height: 1080,
    templateId: templates[0].meta.id, templateConfig: {}, backgroundId: backgrounds[0].meta.id, backgroundConfig: {},
    timeVisualId: "none", timeVisualConfig: {}, backgroundVideo: null, backgroundVideoConfig: null,
    backgroundSound: null, backgroundSoundVolume: 0.5, backgroundSoundLoop: true, lines: [],
    maxSecondsByKind: null, createdAt: now, updatedAt: now,
  };
}

function parseLyrics(text: string): LyricLine[] {
  const lines: LyricLine[] = [];
  for (const raw of text.split(/\r?\n/)) {
    const t = raw.trim();
    if (!t) continue;
    const section = /^\[([^\]]+)\]$/.exec(t);
    if (section) {
      lines.push({ id: uid(), text: section[1], kind: "section", startSec: null, endSec: null });
      continue;
    }
    const clean = t.replace(/\[[^\]]*\]/g, "").trim();
    if (!clean) continue;
    const adlib = /^\(.*\)$/.test(clean);
    const lastSection = [...lines].reverse().find((l) => l.kind === "section");
    const chorus = !!lastSection && /chorus/i.test(lastSection.text);
    lines.push({ id: uid(), text: clean, kind: adlib ? "adlib" : chorus ? "chorus" : "verse", startSec: null, endSec: null });
  }
  return lines;
}

/** The back end's re-import rule, small: unchanged lines (an in-order longest common subsequence) keep their times. */
function keepTimes(before: LyricLine[], fresh: LyricLine[]): { kept: number; dropped: number } {
  const key = (l: LyricLine) => `${l.kind === "section" ? "s" : "l"}:${l.text}`;
  const n = before.length;
  const m = fresh.length;
  const table = Array.from({ length: n + 1 }, () => new Array<number>(m + 1).fill(0));
  for (let i = n - 1; i >= 0; i--)
    for (let j = m - 1; j >= 0; j--)
      table[i][j] = key(before[i]) === key(fresh[j]) ? table[i + 1][j + 1] + 1 : Math.max(table[i + 1][j], table[i][j + 1]);
  const timed = (l: LyricLine) => l.startSec !== null || l.endSec !== null;
  let kept = 0;
  for (let i = 0, j = 0; i < n && j < m; ) {
    if (key(before[i]) === key(fresh[j])) {
      fresh[j] = { ...fresh[j], id: before[i].id, startSec: before[i].startSec, endSec: before[i].endSec };
      if (timed(before[i])) kept++;
      i++;
      j++;
    } else if (table[i + 1][j] >= table[i][j + 1]) i++;
    else j++;
  }
  return { kept, dropped: before.filter(timed).length - kept };
}

const DEMO_LYRICS = `[Verse 1]
Headlights drawing circles on the rain
Every sign says slow but I can't stay
Radio is humming out your name
[Chorus]
Midnight drive, we don't need a map
Hold the wheel and never look back
(never look back)
Midnight drive till the morning light
[Verse 2]
Neon rivers running through the town`;

const assets = new Map<string, Uint8Array>();
const library = new Map<string, Project>();

function demoSong(seconds: number, rate = 8000): Uint8Array {
  const n = seconds * rate;
  const buf = new ArrayBuffer(44 + n * 2);
  const v = new DataView(buf);
  const str = (o: number, s: string) => [...s].forEach((c, i) => v.setUint8(o + i, c.charCodeAt(0)));
  str(0, "RIFF"); v.setUint32(4, 36 + n * 2, true); str(8, "WAVE"); str(12, "fmt ");
  v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true);
  v.setUint32(24, rate, true); v.setUint32(28, rate * 2, true); v.setUint16(32, 2, true); v.setUint16(34, 16, true);
  str(36, "data"); v.setUint32(40, n * 2, true);
  for (let i = 0; i < n; i++) {
    const t = i / rate;
    const beat = Math.exp(-((t * 2) % 1) * 6);
    const phrase = 0.55 + 0.45 * Math.sin(t * 0.35) ** 2;
    const s = (0.5 * Math.sin(2 * Math.PI * 110 * t) + 0.3 * Math.sin(2 * Math.PI * 220.5 * t) * beat) * phrase * (0.35 + 0.65 * beat);
    v.setInt16(44 + i * 2, Math.max(-1, Math.min(1, s)) * 32767 * 0.6, true);
  }
  return new Uint8Array(buf);
}

function seed(): void {
  const song = demoSong(48);
  assets.set("demo-song.wav", song);
  const p = emptyProject();
  p.title = "Midnight Drive";
  p.audio = { name: "midnight-drive.wav", assetId: "demo-song.wav", durationSec: 48 };
  p.templateId = "karaoke-sweep";
  p.templateConfig = clone(templates[1].defaultConfig);
  p.backgroundId = "bg-sunset";
  p.backgroundConfig = clone(backgrounds[1].defaultConfig);
  p.timeVisualId = "tv-progress";
  p.lines = parseLyrics(DEMO_LYRICS);
  const starts = [0.5, 1.2, 4.8, 8.9, 13.0, 16.5, 20.1, 21.6];
  starts.forEach((s, i) => (p.lines[i].startSec = s));
  p.updatedAt = Date.now() - 60_000;
  library.set(p.id, p);
  const other = emptyProject();
  other.title = "Acoustic Sketch <b>not bold</b>";
  other.updatedAt = Date.now() - 86_400_000;
  library.set(other.id, other);
}

// --- audio decoding for waveforms ---

const pcm = new Map<string, Promise<{ samples: Float32Array; rate: number }>>();

function decode(assetId: string) {
  let entry = pcm.get(assetId);
  if (!entry) {
    const bytes = assets.get(assetId);
    if (!bytes) return Promise.reject(`no such asset ${assetId}`);
    const ctx = new OfflineAudioContext(1, 1, 8000);
    entry = ctx.decodeAudioData(bytes.slice().buffer).then((b) => ({ samples: b.getChannelData(0), rate: b.sampleRate }));
    pcm.set(assetId, entry);
  }
  return entry;
}

function peaksRange(samples: Float32Array, r: number, buckets: number, start: number, end: number): number[] {
  const n = Math.max(buckets, 1);
  const a = Math.min(Math.floor(Math.max(start, 0) * r), samples.length);
  const b = Math.min(Math.floor(Math.max(end, 0) * r), samples.length);
  const out = new Array<number>(n).fill(0);
  if (b < a) return out;
  const d = (b - a) / n;
  for (let i = 0; i < n; i++) {
    const lo = a + Math.floor(d * i);
    const hi = Math.min(b, a + Math.max(Math.floor(d * (i + 1)), Math.floor(d * i) + 1));
    let m = 0;
    for (let j = lo; j < hi; j++) m = Math.max(m, Math.abs(samples[j]));
    out[i] = m;
  }
  return out;
}

async function duration(bytes: Uint8Array): Promise<number> {
  try {
    const b = await new OfflineAudioContext(1, 1, 8000).decodeAudioData(bytes.slice().buffer);
    return b.duration;
  } catch {
    return 0;
  }
}

// --- drawing: thumbnails and the preview ---

function accentOf(list: ComponentInfo[], id: string): string {
  return list.find((c) => c.meta.id === id)?.meta.accent ?? "#f59e0b";
}

function paintFrame(ctx: CanvasRenderingContext2D, w: number, h: number, project: Project, frame: number, text: string): void {
  const a = String(project.backgroundConfig?.colorA ?? accentOf(backgrounds, project.backgroundId));
  const b = String(project.backgroundConfig?.colorB ?? "#0b1020");
  const t = frame / Math.max(1, project.fps);
  const g = ctx.createLinearGradient(0, 0, w * (0.6 + 0.4 * Math.sin(t * 0.3)), h);
  g.addColorStop(0, b);
  g.addColorStop(1, a);
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, w, h);
  const v = ctx.createRadialGradient(w / 2, h / 2, Math.min(w, h) * 0.2, w / 2, h / 2, Math.max(w, h) * 0.75);
  v.addColorStop(0, "rgba(0,0,0,0)");
  v.addColorStop(1, "rgba(0,0,0,0.65)");
  ctx.fillStyle = v;
  ctx.fillRect(0, 0, w, h);
  const cfg = project.templateConfig ?? {};
  const colour = String(cfg.textColor ?? "#f8fafc");
  const scale = Number(cfg.fontScale ?? 1) || 1;
  const upper = cfg.uppercase !== false;
  const size = Math.max(8, Math.round(Math.min(w, h) * 0.085 * scale));
  ctx.font = `800 ${size}px system-ui, sans-serif`;
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.shadowColor = "rgba(0,0,0,0.6)";
  ctx.shadowBlur = size * 0.3;
  ctx.fillStyle = colour;
  const words = (upper ? text.toUpperCase() : text).split(/\s+/);
  const rows: string[] = [];
  for (const word of words) {
    const last = rows[rows.length - 1];
    if (last !== undefined && ctx.measureText(`${last} ${word}`).width < w * 0.8) rows[rows.length - 1] = `${last} ${word}`;
    else rows.push(word);
  }
  rows.forEach((r, i) => ctx.fillText(r, w / 2, h / 2 + (i - (rows.length - 1) / 2) * size * 1.15));
  ctx.shadowBlur = 0;
  if (project.timeVisualId === "tv-progress") {
    const len = project.audio?.durationSec || 10;
    ctx.fillStyle = String(project.timeVisualConfig?.color ?? "#f59e0b");
    ctx.fillRect(0, h - Math.max(2, h * 0.006), (w * t) / len, Math.max(2, h * 0.006));
  }
}

function lineAt(project: Project, frame: number): string {
  const spans = lineSpans(project);
  for (let i = 0; i < project.lines.length; i++) {
    const l = project.lines[i];
    if (l.kind === "section" || !isTimed(l)) continue;
    const { firstFrame, lengthFrames } = spans[i];
    if (firstFrame <= frame && frame < firstFrame + lengthFrames) return l.text;
  }
  return "";
}

function dataUrl(w: number, h: number, draw: (ctx: CanvasRenderingContext2D) => void): string {
  const c = document.createElement("canvas");
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  draw(c.getContext("2d")!);
  return c.toDataURL("image/png");
}

function thumbnail(kind: string, id: string, w: number, h: number): string {
  const p = emptyProject();
  if (kind === "template") {
    const t = templates.find((c) => c.meta.id === id) ?? templates[0];
    p.templateId = t.meta.id;
    p.templateConfig = { ...t.defaultConfig, textColor: t.meta.accent };
    return dataUrl(w, h, (ctx) => paintFrame(ctx, w, h, p, 0, t.meta.name));
  }
  if (kind === "background") {
    p.backgroundId = id;
    p.backgroundConfig = clone(backgrounds.find((c) => c.meta.id === id)?.defaultConfig ?? {});
    return dataUrl(w, h, (ctx) => paintFrame(ctx, w, h, p, 90, ""));
  }
  p.timeVisualId = id;
  return dataUrl(w, h, (ctx) => paintFrame(ctx, w, h, p, 150, ""));
}

// The "native" preview: a canvas above all page content at the reported rectangle.
const surface = document.createElement("canvas");
surface.style.cssText = "position:fixed;pointer-events:none;z-index:100;";
let surfaceVisible = true;

function placeSurface(args: Args): void {
  if (!surface.isConnected) document.body.append(surface);
  Object.assign(surface.style, { left: `${args.x}px`, top: `${args.y}px`, width: `${args.w}px`, height: `${args.h}px` });
  if (args.paneW !== undefined) {
    surface.width = Number(args.paneW);
    surface.height = Number(args.paneH);
  }
}

function renderSurface(project: Project, frame: number): void {
  const ctx = surface.getContext("2d")!;
  const w = surface.width;
  const h = surface.height;
  // letterboxed at the project's aspect
  const scale = Math.min(w / project.width, h / project.height);
  const dw = project.width * scale;
  const dh = project.height * scale;
  ctx.fillStyle = "#000";
  ctx.fillRect(0, 0, w, h);
  ctx.save();
  ctx.translate((w - dw) / 2, (h - dh) / 2);
  paintFrame(ctx, dw, dh, project, frame, lineAt(project, frame));
  ctx.restore();
}

// --- long jobs ---

async function fakeExport(args: Args): Promise<void> {
  const project = args.project as Project;
  const len = project.audio?.durationSec ?? 10;
  let total = Math.max(1, Math.round(len * project.fps));
  if (args.startLineId) total = Math.max(1, Math.round(total / 4));
  await sleep(300);
  for (let done = 0; done <= total; done += Math.max(1, Math.round(total / 60))) {
    emit("render_progress", { done, total });
    await sleep(50);
  }
  emit("render_progress", { done: total, total });
  // As the back end: a song whose file is gone leaves the video silent, and is named.
  const audio = project.audio;
  const missing = audio !== null && !assets.has(audio.assetId);
  const note = missing ? { note: `the song ${audio.name} is missing from the library; the video will have no sound` } : {};
  emit("render_done", { path: args.outPath, encoder: "libx264", frames: total, muxedAudio: audio !== null && !missing, ...note });
}

async function fakeAlign(project: Project): Promise<Record<string, number>> {
  emit("model_download_progress", { kind: "model_download", stage: "start", model: "large-v3" });
  await sleep(900);
  emit("model_download_progress", { kind: "model_download", stage: "done", model: "large-v3" });
  for (let i = 0; i <= 10; i++) {
    emit("align_progress", { stage: "align", fraction: i / 10, message: i < 10 ? `Aligning words… ${i * 10}%` : "Finishing…" });
    await sleep(200);
  }
  const len = project.audio?.durationSec ?? 10;
  const out: Record<string, number> = {};
  const sung = project.lines.filter((l) => l.kind !== "section");
  sung.forEach((l, i) => (out[l.id] = 0.8 + ((len - 3) * i) / Math.max(1, sung.length)));
  return out;
}

// --- the command table ---


const STILL_NAME = /\.(png|jpe?g|webp|bmp|tiff?)$/i;
const VIDEO_NAME = /\.(mp4|m4v|mov|webm|mkv|avi)$/i;
const stillMeta = (a: Record<string, unknown>) => ({ name: a.name, assetId: `${uid()}.png`, durationSec: 0, width: 1600, height: 900, kind: "image" });
const videoMeta = (a: Record<string, unknown>) => ({ name: a.name, assetId: `${uid()}.mp4`, durationSec: 12, width: 1920, height: 1080, kind: "video" });

const commands: Record<string, (args: Args) => unknown> = {
  list_templates: () => clone(templates),
  list_backgrounds: () => clone(backgrounds),
  list_time_visuals: () => clone(timeVisuals),
  backdrop_schema: () => clone(backdropInfo),
  font_options: () => clone(FONTS),
  new_project: () => emptyProject(),
  list_projects: () =>
    [...library.values()].sort((a, b) => b.updatedAt - a.updatedAt).map((p) => ({ id: p.id, title: p.title, updatedAt: p.updatedAt })),
  load_project: (a) => (library.has(String(a.id)) ? clone(library.get(String(a.id))) : null),
  save_project: (a) => {
    const p = clone(a.project as Project);
    p.updatedAt = Date.now();
    if (!p.createdAt) p.createdAt = p.updatedAt;
    library.set(p.id, p);
    return null;
  },
  duplicate_project: (a) => {
    const p = clone(a.project as Project);
    p.id = uid();
    const title = typeof a.title === "string" ? a.title.trim() : "";
    if (title) p.title = title;
    p.createdAt = p.updatedAt = 0;
    library.set(p.id, { ...clone(p), createdAt: Date.now(), updatedAt: Date.now() });
    return p;
  },
  delete_project: (a) => {
    library.delete(String(a.id));
    return null;
  },
  import_legacy: (a) => {
    const legacy = JSON.parse(String(a.text)) as Partial<Project>;
    const p = emptyProject();
    if (typeof legacy.title === "string") p.title = legacy.title;
    if (Array.isArray(legacy.lines)) p.lines = legacy.lines.map((l) => ({ ...l, id: uid() }));
    p.createdAt = p.updatedAt = 0;
    return p;
  },
  parse_lyrics: (a) => {
    const lines = parseLyrics(String(a.text));
    if (lines.length === 0) throw "no lyric lines parsed from the input";
    const times = Array.isArray(a.lines) ? keepTimes(a.lines as LyricLine[], lines) : { kept: 0, dropped: 0 };
    return { lines, ...times };
  },
  import_audio_bytes: async (a): Promise<AudioMeta> => {
    const bytes = Uint8Array.from(a.bytes as number[]);
    const ext = /\.([^./]+)$/.exec(String(a.name))?.[1] ?? "mp3";
    const assetId = `${uid()}.${ext}`;
    assets.set(assetId, bytes);
    return { name: String(a.name), assetId, durationSec: await duration(bytes) };
  },
  // Like the library, which probes the file: its kind is what it holds (told here by its name).
  import_backdrop_bytes: (a) => (STILL_NAME.test(String(a.name)) ? stillMeta(a) : videoMeta(a)),
  import_backdrop_image_bytes: (a) => (STILL_NAME.test(String(a.name)) || !VIDEO_NAME.test(String(a.name)) ? stillMeta(a) : videoMeta(a)),
  read_asset_bytes: (a) => {
    const bytes = assets.get(String(a.assetId));
    if (!bytes) throw `No such file or directory (os error 2)`;
    return bytes;
  },
  asset_exists: (a) => assets.has(String(a.assetId)),
  waveform_range: async (a) => {
    const { samples, rate } = await decode(String(a.assetId));
    return peaksRange(samples, rate, Number(a.buckets), Number(a.startSec), Number(a.endSec));
  },
  render_thumbnail: async (a) => {
    await sleep(80 + Math.random() * 120);
    return thumbnail(String(a.kind), String(a.id), Number(a.width ?? 320), Number(a.height ?? 180));
  },
  thumbnail_preview: async (a) => {
    await sleep(150);
    const p = a.project as Project;
    const w = Number(a.width);
    const h = Number(a.height);
    return dataUrl(w, h, (ctx) => paintFrame(ctx, w, h, p, Number(a.frame), p.title.trim() || "Untitled"));
  },
  export_thumbnail_cmd: async (a) => {
    await sleep(400);
    // The library writes PNG and refuses a name that says otherwise.
    const ext = /(\.[^./]*)$/.exec(String(a.outPath))?.[1] ?? "";
    if (ext !== "" && ext.toLowerCase() !== ".png") throw `name the file .png, not ${ext} (the picture is written as PNG): ${a.outPath}`;
    return a.outPath;
  },
  export_video_cmd: (a) => {
    void fakeExport(a);
    return a.outPath;
  },
  align: (a) => fakeAlign(a.project as Project),
  align_service_health: () => ({ status: "ok", devices: [] }),
  check_for_update: () => null,
  preview_attach: (a) => {
    placeSurface(a);
    return null;
  },
  preview_resize: (a) => {
    placeSurface(a);
    return null;
  },
  preview_reposition: (a) => {
    placeSurface(a);
    return null;
  },
  preview_render: async (a) => {
    await sleep(12);
    renderSurface(a.project as Project, Number(a.frame));
    return null;
  },
  preview_set_visible: (a) => {
    surfaceVisible = a.visible === true;
    surface.style.visibility = surfaceVisible ? "visible" : "hidden";
    return null;
  },
  preview_detach: () => {
    surface.remove();
    return null;
  },
};

const transport: Transport = {
  async invoke(command, args) {
    // Arguments cross as JSON, as they do to the real back end.
    const copy = JSON.parse(JSON.stringify(args, (_k, v) => (v instanceof Uint8Array ? Array.from(v) : v))) as Args;
    calls.push({ command, args: copy });
    const handler = commands[command];
    if (!handler) throw `Command ${command} not found`;
    await sleep(5);
    return await handler(copy);
  },
  async saveDialog(options) {
    calls.push({ command: "save-dialog", args: { ...options } });
    return `/home/you/Videos/${options.defaultPath}`;
  },
};

// Tests reach the fake through window.__fake: the recorded calls, `emit` to push an
// event, the command table to replace an answer, and the library's files. A test that must change the fake
// before the page boots defines window.__fakeSetup, which runs here first.
const fake = { calls, emit, library, commands, assets };
seed();
(window as unknown as { __fakeSetup?: (f: typeof fake) => void }).__fakeSetup?.(fake);
window.__sorvelTransport = transport;
(window as unknown as { __fake: unknown }).__fake = fake;
