// The shapes the back end sends and receives (camelCase JSON).

export type LineKind = "section" | "verse" | "chorus" | "adlib";

export interface LyricLine {
  id: string;
  text: string;
  kind: LineKind;
  startSec: number | null;
  endSec: number | null;
}

/** The answer of `parse_lyrics`: the new lines, the unchanged ones with their times. */
export interface LyricsImport {
  lines: LyricLine[];
  /** Timed lines whose time carried over. */
  kept: number;
  /** Timed lines whose time the import drops (their text changed or is gone). */
  dropped: number;
}

export interface AudioMeta {
  name: string;
  assetId: string;
  durationSec: number;
}

export interface BackgroundVideoMeta {
  name: string;
  assetId: string;
  durationSec: number;
  width: number;
  height: number;
  kind: "video" | "image";
}

export type Config = Record<string, unknown>;

export interface Project {
  version: number;
  id: string;
  title: string;
  audio: AudioMeta | null;
  fps: number;
  bpm: number;
  width: number;
  height: number;
  templateId: string;
  templateConfig: Config;
  backgroundId: string;
  backgroundConfig: Config;
  timeVisualId: string;
  timeVisualConfig: Config;
  backgroundVideo: BackgroundVideoMeta | null;
  backgroundVideoConfig: Config | null;
  backgroundSound: AudioMeta | null;
  backgroundSoundVolume: number;
  backgroundSoundLoop: boolean;
  lines: LyricLine[];
  maxSecondsByKind: unknown;
  createdAt: number;
  updatedAt: number;
}

export interface SelectOption {
  value: string;
  label: string;
}

export interface Field {
  key: string;
  control: string;
  label: string;
  group?: string;
  min?: number;
  max?: number;
  step?: number;
  options?: SelectOption[];
  default: unknown;
}

export interface ComponentMeta {
  id: string;
  name: string;
  description: string;
  category?: string;
  accent?: string;
  previewText?: string;
  tags?: string[];
}

export interface ComponentInfo {
  meta: ComponentMeta;
  schema: { fields: Field[] };
  defaultConfig: Config;
}

export interface ProjectSummary {
  id: string;
  title: string;
  updatedAt: number;
}

export interface RenderProgress {
  done: number;
  total: number;
}

export interface RenderDone {
  path: string;
  encoder: string;
  frames: number;
  muxedAudio: boolean;
  /** Present when the video lacks something the project asks for (its song). */
  note?: string;
}
