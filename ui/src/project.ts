// Project lifecycle: autosave, switching, the project menu, the open dialog, the
// title field, legacy and lyrics import, and the keyboard.
import { errorText, invoke } from "./bridge";
import { $, $input, focusInTextField, h, isShown, show } from "./dom";
import { state } from "./state";
import type { LyricsImport, Project, ProjectSummary } from "./types";
import { hooks } from "./hooks";
import { modalOpen, setModal } from "./modal";
import { commandHeld, isMacPlatform, shortcutHint } from "./lib/shortcut";
import { distinctFrom } from "./lib/titles";

const MAC = isMacPlatform(navigator.platform);

const SAVE_DELAY_MS = 600;
let saveTimer: ReturnType<typeof setTimeout> | null = null;

/** The save status; `reason`, when given, is why the last save failed (shown on hover). */
function setStatus(text: string, reason = ""): void {
  const status = $("save-status");
  status.textContent = text;
  status.title = reason;
}

// Edits counted against what the library has confirmed: an edit whose save failed
// is still unsaved even though no autosave waits for it.
let editCount = 0;
let savedCount = 0;

export function scheduleSave(): void {
  editCount++;
  setStatus("Saving…");
  if (saveTimer !== null) clearTimeout(saveTimer);
  saveTimer = setTimeout(() => void saveNow(), SAVE_DELAY_MS);
}

/** The library names a project by its id, which means nothing to the user: its title does. */
function byTitle(message: string, project: Project): string {
  return message.split(JSON.stringify(project.id)).join(JSON.stringify(project.title || "Untitled"));
}

/** Saves the open project at once; a failure shows "Save failed" and is passed on. */
async function saveOrThrow(): Promise<void> {
  if (saveTimer !== null) clearTimeout(saveTimer);
  saveTimer = null;
  const upTo = editCount;
  const project = state.project;
  try {
    await invoke("save_project", { project });
  } catch (failure) {
    const err = byTitle(errorText(failure), project);
    console.error("save_project failed", err);
    setStatus("Save failed", errorText(err));
    if (changedElsewhere(err)) libraryNewer = true;
    throw err;
  }
  savedCount = Math.max(savedCount, upTo);
  reloadOffered = false;
  libraryNewer = false;
  setStatus("Saved");
}

// The library refuses a save when another program changed the project since
// this page loaded it. Saving again cannot succeed, so the user is asked what
// to do with the edits: once per refusal for autosaves, again on every save
// asked for by hand, and whenever they would be left behind.
const CHANGED_ELSEWHERE = "was changed by another program since it was loaded";
let reloadOffered = false;
// The library refused a save of the open project because it holds a newer
// version: the open dialog then offers to reload it.
let libraryNewer = false;

function changedElsewhere(err: unknown): boolean {
  return errorText(err).includes(CHANGED_ELSEWHERE);
}

export async function saveNow(byHand = false): Promise<void> {
  try {
    await saveOrThrow();
  } catch (err) {
    if (!changedElsewhere(err) || (reloadOffered && !byHand)) return;
    reloadOffered = true;
    await resolveConflict(false).catch((actionErr) => window.alert(`Project action failed: ${errorText(actionErr)}`));
  }
}

type ConflictChoice = "reload" | "copy" | "discard" | "cancel";

/**
 * Asks what to do with edits the library refused. Staying on the project offers
 * Reload (the library's version) and Save a copy; leaving it for another offers
 * Save a copy and Discard my changes. Cancel leaves everything as it is.
 */
function askConflict(leaving: boolean): Promise<ConflictChoice> {
  const title = state.project.title || "Untitled";
  // A save asked for without any edit is refused all the same: there is then nothing to lose.
  const unsaved = hasUnsavedEdits();
  const changed = `"${title}" was changed by another program (the command line, say) since it was opened here`;
  $("conflict-text").textContent =
    (unsaved ? `${changed}, so your changes were not saved.\n\n` : `${changed}. Nothing here is unsaved.\n\n`) +
    (leaving
      ? "Save a copy keeps your changes as a new project; Discard my changes drops them. Either way the other project opens."
      : unsaved
        ? "Reload opens the saved version; your changes here are lost. Save a copy keeps your changes as a new project."
        : "Reload opens the saved version. Save a copy keeps the version shown here as a new project.");
  show($("conflict-reload"), !leaving);
  show($("conflict-discard"), leaving);
  setModal("conflict-modal", true);
  return new Promise((resolve) => {
    const buttons: [string, ConflictChoice][] = [
      ["conflict-reload", "reload"],
      ["conflict-copy", "copy"],
      ["conflict-discard", "discard"],
      ["conflict-cancel", "cancel"],
    ];
    const handlers = buttons.map(([id, choice]) => {
      const onClick = () => {
        for (const [bid, handler] of handlers) $(bid).removeEventListener("click", handler);
        setModal("conflict-modal", false);
        resolve(choice);
      };
      $(id).addEventListener("click", onClick);
      return [id, onClick] as const;
    });
  });
}

/** Asks about refused edits and acts on the answer; true when the open project may be left. */
async function resolveConflict(leaving: boolean): Promise<boolean> {
  switch (await askConflict(leaving)) {
    case "reload": {
      const stored = await invoke<Project | null>("load_project", { id: state.project.id });
      if (stored) replaceOpenProject(stored);
      return true;
    }
    case "copy":
      return saveCopy();
    case "discard":
      return true;
    case "cancel":
      return false;
  }
}

/**
 * Saves at once when an edit has not reached the library yet, so replacing the open
 * project loses nothing; when that save fails the project must not be replaced.
 */
export async function flushPendingSave(): Promise<void> {
  if (hasUnsavedEdits()) await saveBeforeReplacing();
}

function hasUnsavedEdits(): boolean {
  return saveTimer !== null || savedCount < editCount;
}

async function saveBeforeReplacing(): Promise<void> {
  try {
    await saveOrThrow();
  } catch (err) {
    throw `the open project could not be saved: ${errorText(err)}`;
  }
}

function resetSelection(): void {
  state.selectedLine = 0;
  hooks.clearRange();
}

export async function switchProject(next: Project): Promise<void> {
  // A project whose last edits could not be saved stays open (the caller reports
  // why). One without edits is left as the library has it: saving it anyway
  // would move its "Edited" time (and put it first at the next start), or
  // store an untouched new project as an empty "Untitled".
  try {
    await flushPendingSave();
  } catch (err) {
    if (!changedElsewhere(err)) throw err;
    // Edits refused because the project changed elsewhere must not keep the
    // user in it: they are kept as a copy or dropped, as the user chooses.
    if (!(await resolveConflict(true))) return;
  }
  replaceOpenProject(next);
}

/** Opens `next` in place of the open project, whose unsaved edits are dropped. */
function replaceOpenProject(next: Project): void {
  if (saveTimer !== null) clearTimeout(saveTimer);
  saveTimer = null;
  savedCount = editCount;
  reloadOffered = false;
  libraryNewer = false;
  hooks.releaseMedia();
  state.project = next;
  resetSelection();
  state.currentFrame = 0;
  loadIntoPage();
  setStatus("Saved");
}

export function loadIntoPage(): void {
  const project = state.project;
  $input("title").value = project.title;
  hooks.applyAspect();
  hooks.fitHole();
  hooks.setScrubRange();
  hooks.renderInspector();
  hooks.refreshLines();
  hooks.reloadMusic(project);
  hooks.reloadBgSound(project);
  hooks.resetWaveform();
  hooks.seekFrame(0);
  hooks.syncExportPanel();
  void hooks.reportHoleRect();
}

export async function newProject(): Promise<void> {
  const project = await invoke<Project>("new_project");
  await switchProject(project);
}

// --- save a copy ---

/** Saves the open project as a new one, which stays open; false when the user cancelled. */
async function saveCopy(): Promise<boolean> {
  const answer = window.prompt("Save a copy as:", `${state.project.title || "Untitled"} copy`);
  if (answer === null) return false;
  // The edits go into the copy whatever happens, so a refused save of the
  // original (changed elsewhere, say) must not stop the copy: it is the way
  // out the reload question offers.
  await flushPendingSave().catch(() => undefined);
  const copy = await invoke<Project>("duplicate_project", { project: state.project, title: answer });
  state.project = copy;
  savedCount = editCount; // the copy holds every edit, whether or not the original took them
  reloadOffered = false;
  libraryNewer = false;
  $input("title").value = copy.title;
  setStatus("Saved");
  // A song still on its way when the copy took over was dropped as belonging
  // to the old project (playback then had nothing to follow): ask again.
  hooks.reloadMusic(copy);
  hooks.reloadBgSound(copy);
  return true;
}

// --- project menu ---

function runAction(action: () => Promise<void>): void {
  action().catch((err) => window.alert(`Project action failed: ${errorText(err)}`));
}

function setMenuOpen(open: boolean): void {
  const menu = $("project-dropdown");
  if (isShown(menu) === open) return;
  show(menu, open);
  hooks.syncOverlayVisibility();
  // The keyboard works the open menu from its first item.
  if (open) menuItems()[0]?.focus();
}

function menuItems(): HTMLElement[] {
  return [...$("project-dropdown").querySelectorAll<HTMLElement>(".dd-item")];
}

/**
 * The open menu takes the keys: the arrows (and Home, End) move among its items,
 * Enter or Space runs the one in focus, Escape closes it. True when the key was the menu's.
 */
function menuKey(ev: KeyboardEvent): boolean {
  if (!isShown($("project-dropdown"))) return false;
  const items = menuItems();
  const at = items.indexOf(document.activeElement as HTMLElement);
  let next: number;
  switch (ev.key) {
    case "Escape":
      setMenuOpen(false);
      $("btn-project-menu").focus();
      ev.preventDefault();
      return true;
    case "Tab":
      setMenuOpen(false);
      return true;
    case "Enter":
    case " ":
      return at >= 0; // the item's own press, not Play
    case "ArrowDown":
      next = at < 0 ? 0 : (at + 1) % items.length;
      break;
    case "ArrowUp":
      next = at < 0 ? items.length - 1 : (at - 1 + items.length) % items.length;
      break;
    case "Home":
      next = 0;
      break;
    case "End":
      next = items.length - 1;
      break;
    default:
      return false;
  }
  items[next]?.focus();
  ev.preventDefault();
  return true;
}

const menuActions: Record<string, () => Promise<void>> = {
  new: newProject,
  close: newProject,
  open: openProjectDialog,
  save: () => saveNow(true),
  "save-as": async () => void (await saveCopy()),
};

function connectMenu(): void {
  for (const hint of $("project-dropdown").querySelectorAll<HTMLElement>("[data-shortcut]")) {
    hint.textContent = shortcutHint(hint.dataset.shortcut ?? "", MAC);
  }
  $("btn-project-menu").addEventListener("click", (ev) => {
    ev.stopPropagation();
    setMenuOpen(!isShown($("project-dropdown")));
  });
  document.addEventListener("click", () => setMenuOpen(false));
  for (const item of $("project-dropdown").querySelectorAll<HTMLElement>("[data-action]")) {
    // One item is lit at a time: the one under the pointer takes the focus.
    item.addEventListener("mousemove", () => {
      if (document.activeElement !== item) item.focus();
    });
    item.addEventListener("click", (ev) => {
      ev.stopPropagation();
      setMenuOpen(false);
      const action = menuActions[item.dataset.action ?? ""];
      if (action) runAction(action);
    });
  }
}

// --- open dialog ---

async function openProjectDialog(): Promise<void> {
  setModal("open-modal", true);
  await rebuildOpenList();
}

async function rebuildOpenList(): Promise<void> {
  const list = $("open-list");
  const projects = await invoke<ProjectSummary[]>("list_projects");
  list.replaceChildren();
  if (projects.length === 0) {
    list.append(h("div", { class: "empty" }, "No saved projects yet."));
    return;
  }
  const titles = projects.map((p) => p.title || "Untitled");
  projects.forEach((summary, i) => list.append(openRow(summary, titles.filter((_, j) => j !== i))));
}

/** The title, its start cut first when it shares that start with `others` (a copy's, say). */
function openTitle(title: string, others: string[]): HTMLElement {
  const at = distinctFrom(title, others);
  const attrs = { dir: "auto" };
  if (at === 0) return h("span", { class: "open-title", title, attrs }, title);
  return h(
    "span",
    { class: "open-title split", title, attrs },
    h("span", { class: "open-head" }, title.slice(0, at)),
    h("span", { class: "open-rest" }, title.slice(at)),
  );
}

function openRow(summary: ProjectSummary, others: string[]): HTMLElement {
  const title = summary.title || "Untitled";
  const isOpen = summary.id === state.project.id;
  const main = h(
    "button",
    { class: "open-main" },
    openTitle(title, others),
    summary.updatedAt !== 0 ? h("span", { class: "open-date" }, `Edited ${new Date(summary.updatedAt).toLocaleString()}`) : null,
  );
  main.addEventListener("click", () => runAction(() => openFromDialog(summary.id)));
  let side: HTMLElement;
  if (isOpen && libraryNewer) {
    // Its edits were refused and the question cancelled: this is the way back to it.
    side = h("button", { class: "btn small", title: "Changed by another program: reload it or keep yours as a copy" }, "Reload…");
    side.addEventListener("click", () => runAction(() => openFromDialog(summary.id)));
  } else if (isOpen) {
    side = h("span", { class: "badge" }, "Open");
  } else {
    side = h("button", { class: "btn danger small" }, "Delete");
    side.addEventListener("click", () =>
      runAction(async () => {
        if (!window.confirm(`Delete "${title}"? This can't be undone.`)) return;
        await invoke("delete_project", { id: summary.id });
        await rebuildOpenList();
      }),
    );
  }
  return h("div", { class: isOpen ? "open-row current" : "open-row" }, main, side);
}

async function openFromDialog(id: string): Promise<void> {
  if (id === state.project.id) {
    setModal("open-modal", false);
    // The open project as the library has it differs only after a refused save.
    if (libraryNewer) await resolveConflict(false);
    return;
  }
  try {
    const project = await invoke<Project | null>("load_project", { id });
    if (project) await switchProject(project);
  } finally {
    setModal("open-modal", false);
  }
}

// --- legacy and lyrics import ---

async function importLegacy(file: File): Promise<void> {
  const project = await invoke<Project>("import_legacy", { text: await file.text() });
  await flushPendingSave();
  hooks.releaseMedia();
  state.project = project;
  resetSelection();
  loadIntoPage();
  scheduleSave();
}

const lineCount = (n: number): string => `${n} line${n === 1 ? "" : "s"}`;

/** The question asked before an import that would drop hand timing. */
function droppedTimesQuestion(result: LyricsImport): string {
  const kept = result.kept > 0 ? ` (${lineCount(result.kept)} keep their times)` : "";
  return `This import drops the times of ${lineCount(result.dropped)} whose text changed or is gone${kept}. Import anyway?`;
}

async function importLyrics(): Promise<void> {
  const text = ($("lyrics-text") as HTMLTextAreaElement).value;
  const project = state.project;
  // The lines whose text is unchanged keep their times; asked first when any time would go.
  const result = await invoke<LyricsImport>("parse_lyrics", { text, lines: project.lines });
  if (result.dropped > 0 && !window.confirm(droppedTimesQuestion(result))) return;
  if (state.project !== project) return;
  state.project.lines = result.lines;
  resetSelection();
  setModal("lyrics-modal", false);
  hooks.refreshLines();
  hooks.rerender();
  scheduleSave();
}

function connectImports(): void {
  const legacy = $input("legacy-file");
  $("btn-legacy").addEventListener("click", () => legacy.click());
  legacy.addEventListener("change", () => {
    const file = legacy.files?.[0];
    legacy.value = "";
    if (!file) return;
    importLegacy(file).catch((err) => window.alert(`Legacy import failed: ${errorText(err)}`));
  });
  $("btn-lyrics").addEventListener("click", () => setModal("lyrics-modal", true));
  $("lyrics-cancel").addEventListener("click", () => setModal("lyrics-modal", false));
  // A refused text (nothing in it reads as a line) leaves the lines and the dialog as they are.
  $("lyrics-import").addEventListener("click", () => {
    importLyrics().catch((err) => window.alert(`Lyrics import failed: ${errorText(err)}`));
  });
  $("open-cancel").addEventListener("click", () => setModal("open-modal", false));
}

// --- title, save button, keyboard ---

function connectTitle(): void {
  const title = $input("title");
  title.addEventListener("input", () => {
    state.project.title = title.value;
    scheduleSave();
  });
  $("btn-save").addEventListener("click", () => void saveNow(true));
}

function onKey(ev: KeyboardEvent): void {
  const mod = ev.metaKey || ev.ctrlKey;
  if (commandHeld(ev, MAC) && ev.key.toLowerCase() === "s") {
    ev.preventDefault();
    commitFocusedField(); // a value still being typed belongs in what is saved
    if (ev.shiftKey) runAction(menuActions["save-as"]);
    else void saveNow(true);
    return;
  }
  // Outside a field there is no text to take: the browser's own Select All
  // would turn every label, button and setting blue.
  if (commandHeld(ev, MAC) && ev.key.toLowerCase() === "a" && !focusInTextField()) {
    ev.preventDefault();
    return;
  }
  if (menuKey(ev)) return;
  if (ev.key === "Escape" && state.pickerOpen) {
    ev.preventDefault();
    hooks.closePicker();
    return;
  }
  if (ev.key === "Escape" && state.rangeEnd !== null) {
    ev.preventDefault();
    hooks.clearRange();
    hooks.refreshLines();
    return;
  }
  // The rest edit or play what lies behind a dialog, unseen: they wait until it closes.
  if (focusInTextField() || mod || ev.altKey || modalOpen()) return;
  const lines = state.project.lines.length;
  switch (ev.key) {
    case " ":
      hooks.togglePlay();
      break;
    case "t":
    case "T":
      hooks.markLine();
      break;
    case "ArrowLeft":
      hooks.nudgeLine(ev.shiftKey ? -0.5 : -0.05);
      break;
    case "ArrowRight":
      hooks.nudgeLine(ev.shiftKey ? 0.5 : 0.05);
      break;
    case "Backspace":
      hooks.clearLine();
      break;
    case "ArrowDown":
      if (lines > 0) hooks.selectLine(Math.min(lines - 1, state.selectedLine + 1));
      break;
    case "ArrowUp":
      if (lines > 0) hooks.selectLine(Math.max(0, state.selectedLine - 1));
      break;
    default:
      return;
  }
  ev.preventDefault();
}

export function connectProjectHandling(): void {
  connectMenu();
  connectImports();
  connectTitle();
  window.addEventListener("keydown", onKey);
  // The window waits for this (a few seconds at most) before it closes, so an
  // edit made in the last moments still reaches the library.
  (window as unknown as { __sorvelBeforeClose?: () => Promise<boolean> }).__sorvelBeforeClose = beforeClose;
  // Best effort where the page goes some other way.
  window.addEventListener("pagehide", () => {
    commitFocusedField();
    void flushPendingSave().catch(() => undefined);
  });
}

// The edit count a close was last refused at: closing again without further
// edits means the user has read why and chose to drop them.
let closeRefusedAt = -1;

/**
 * Runs before the window closes; false keeps it open. Edits the library refused
 * (changed by another program, a full disk) would go with the window without a
 * word, so the first such close is refused and the user told what to do.
 */
async function beforeClose(): Promise<boolean> {
  commitFocusedField();
  if (!hasUnsavedEdits()) return true;
  try {
    await saveOrThrow();
    return true;
  } catch (err) {
    if (closeRefusedAt === editCount) return true;
    closeRefusedAt = editCount;
    // Told after the answer, so the window is not held waiting on the message.
    setTimeout(() => window.alert(closeRefusedText(err)), 0);
    return false;
  }
}

function closeRefusedText(err: unknown): string {
  return (
    `The project could not be saved: ${errorText(err)}\n\nThe window stays open so that your changes are not lost. ` +
    `Use Save a copy to keep them as a new project, or close again to discard them.`
  );
}

/**
 * Fields that report on commit (the tempo, colour and text settings) take what
 * was typed only when they lose the focus: closing the window with the cursor
 * still in one must not drop it.
 */
function commitFocusedField(): void {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused !== document.body) focused.blur();
}
