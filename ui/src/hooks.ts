// How the page's views reach one another. The view modules (project, preview,
// timing, inspector, dialogs) import only downward — state, dom, bridge, lib
// and this file — and call each other through `hooks`, which main.ts fills in
// at start-up; so imports run one way and each view can be read on its own.
import type { AudioMeta, Project } from "./types";
import type { ExportRange } from "./lib/timeline";

export interface Hooks {
  // project
  scheduleSave(): void;
  // preview
  applyAspect(): void;
  applyBgSettings(): void;
  checkSong(): Promise<AudioMeta | null>;
  fitHole(): void;
  hasMusic(): boolean;
  missingSong(): AudioMeta | null;
  musicTime(): number | null;
  releaseMedia(): void;
  reloadBgSound(project: Project): void;
  reloadMusic(project: Project): void;
  removeBgSound(): void;
  reportHoleRect(): Promise<void>;
  rerender(): void;
  seekFrame(frame: number, fromClock?: boolean): void;
  setCanvasSize(width: number, height: number): void;
  setScrubRange(): void;
  syncOverlayVisibility(): void;
  togglePlay(): void;
  // timing
  clearLine(): void;
  clearRange(): void;
  exportRange(): ExportRange | null;
  markLine(): void;
  nudgeLine(delta: number): void;
  refreshLines(): void;
  resetWaveform(): void;
  selectLine(index: number): void;
  showTime(): void;
  // inspector
  clearThumbnailCaches(): void;
  closePicker(): void;
  renderInspector(): void;
  // dialogs
  syncExportPanel(): void;
  startAutoTime(): Promise<void>;
}

/** Filled in by main.ts before any view is connected. */
export const hooks = {} as Hooks;

export function provideHooks(all: Hooks): void {
  Object.assign(hooks, all);
}
