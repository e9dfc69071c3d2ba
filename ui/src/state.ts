// The page's one shared state. Every view reads the open project from here and
// every edit writes into it.
import type { ComponentInfo, Project } from "./types";
import { songLength, totalFrames } from "./lib/timeline";

export type TabKey = "template" | "background" | "timeVisual" | "audio" | "project";

export const state = {
  project: null as unknown as Project,
  templates: [] as ComponentInfo[],
  backgrounds: [] as ComponentInfo[],
  timeVisuals: [] as ComponentInfo[],
  backdropInfo: null as ComponentInfo | null,
  activeTab: "template" as TabKey,
  pickerOpen: false,
  selectedLine: 0,
  rangeEnd: null as number | null,
  currentFrame: 0,
  zoom: 1,
  playing: false,
};

export function songLen(): number {
  return songLength(state.project);
}

export function frameCount(): number {
  return totalFrames(state.project);
}

export function fps(): number {
  return state.project.fps > 0 ? state.project.fps : 30;
}
