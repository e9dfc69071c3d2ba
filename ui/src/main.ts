// Start-up: catalogues, the project to open, handlers, then the first layout.
import { errorText, invoke } from "./bridge";
import { state } from "./state";
import type { ComponentInfo, Project, ProjectSummary } from "./types";
import { connectProjectHandling, loadIntoPage } from "./project";
import { connectPreview } from "./preview";
import { connectTiming } from "./timing";
import { connectInspector } from "./inspector";
import { connectDialogs } from "./dialogs";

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
  connectProjectHandling();
  connectPreview();
  connectTiming();
  connectInspector();
  connectDialogs();
  loadIntoPage();
}

boot().catch((err) => {
  console.error(err);
  const pre = document.createElement("pre");
  pre.style.padding = "20px";
  pre.style.color = "#f88";
  pre.textContent = `Boot failed: ${errorText(err)}`;
  document.body.replaceChildren(pre);
});
