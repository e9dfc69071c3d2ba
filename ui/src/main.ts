// Start-up: catalogues, the project to open, handlers, then the first layout.
import { errorText, invoke } from "./bridge";
import { state } from "./state";
import type { ComponentInfo, Project, ProjectSummary } from "./types";
import { provideHooks } from "./hooks";
import * as project from "./project";
import * as preview from "./preview";
import * as timing from "./timing";
import * as inspector from "./inspector";
import * as dialogs from "./dialogs";

// The views call each other only through these (see hooks.ts).
function connectHooks(): void {
  provideHooks({
    scheduleSave: project.scheduleSave,
    applyAspect: preview.applyAspect,
    applyBgSettings: preview.applyBgSettings,
    checkSong: preview.checkSong,
    fitHole: preview.fitHole,
    hasMusic: preview.hasMusic,
    missingSong: preview.missingSong,
    musicTime: preview.musicTime,
    releaseMedia: preview.releaseMedia,
    reloadBgSound: preview.reloadBgSound,
    reloadMusic: preview.reloadMusic,
    removeBgSound: preview.removeBgSound,
    reportHoleRect: preview.reportHoleRect,
    rerender: preview.rerender,
    seekFrame: preview.seekFrame,
    setCanvasSize: preview.setCanvasSize,
    setScrubRange: preview.setScrubRange,
    syncOverlayVisibility: preview.syncOverlayVisibility,
    togglePlay: preview.togglePlay,
    clearLine: timing.clearLine,
    clearRange: timing.clearRange,
    exportRange: timing.exportRange,
    markLine: timing.markLine,
    nudgeLine: timing.nudgeLine,
    refreshLines: timing.refreshLines,
    resetWaveform: timing.resetWaveform,
    selectLine: timing.selectLine,
    showTime: timing.showTime,
    clearThumbnailCaches: inspector.clearThumbnailCaches,
    closePicker: inspector.closePicker,
    renderInspector: inspector.renderInspector,
    syncExportPanel: dialogs.syncExportPanel,
    startAutoTime: dialogs.startAutoTime,
  });
}

async function firstProject(): Promise<Project> {
  const projects = await invoke<ProjectSummary[]>("list_projects");
  if (projects.length > 0) {
    const latest = await invoke<Project | null>("load_project", { id: projects[0].id });
    if (latest) return latest;
  }
  return invoke<Project>("new_project");
}

async function boot(): Promise<void> {
  const [templates, backgrounds, timeVisuals, backdropInfo] = await Promise.all([
    invoke<ComponentInfo[]>("list_templates"),
    invoke<ComponentInfo[]>("list_backgrounds"),
    invoke<ComponentInfo[]>("list_time_visuals"),
    invoke<ComponentInfo>("backdrop_schema"),
  ]);
  Object.assign(state, { templates, backgrounds, timeVisuals, backdropInfo });
  state.project = await firstProject();
  connectHooks();
  project.connectProjectHandling();
  preview.connectPreview();
  timing.connectTiming();
  inspector.connectInspector();
  dialogs.connectDialogs();
  project.loadIntoPage();
}

boot().catch((err) => {
  console.error(err);
  const pre = document.createElement("pre");
  pre.style.padding = "20px";
  pre.style.color = "#f88";
  pre.textContent = `Boot failed: ${errorText(err)}`;
  document.body.replaceChildren(pre);
});
