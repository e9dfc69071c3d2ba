// The inspector: component cards and grids with lazily rendered thumbnails,
// settings built from each component's schema, the backdrop, audio and project tabs.
import { errorText, invoke } from "./bridge";
import { $, $input, fileBytes, h } from "./dom";
import { state, type TabKey } from "./state";
import type { AudioMeta, BackgroundVideoMeta, ComponentInfo, Config, Field, Project } from "./types";
import { sizeValue, thumbKey, thumbSize, parseSizeValue } from "./lib/geometry";
import { MAX_BPM, MIN_BPM, parseBpm } from "./lib/timeline";
import { OnceCache } from "./lib/requests";
import { shownSetting } from "./lib/settings";
import { missingSongText } from "./lib/missing-song";
import { hooks } from "./hooks";

interface Family {
  tab: TabKey;
  catalogue: () => ComponentInfo[];
  idKey: "templateId" | "backgroundId" | "timeVisualId";
  configKey: "templateConfig" | "backgroundConfig" | "timeVisualConfig";
  label: string;
  kind: string;
}

const FAMILIES: Family[] = [
  { tab: "template", catalogue: () => state.templates, idKey: "templateId", configKey: "templateConfig", label: "Template", kind: "template" },
  { tab: "background", catalogue: () => state.backgrounds, idKey: "backgroundId", configKey: "backgroundConfig", label: "Background style", kind: "background" },
  { tab: "timeVisual", catalogue: () => state.timeVisuals, idKey: "timeVisualId", configKey: "timeVisualConfig", label: "HUD style", kind: "time-visual" },
];

const MAX_THUMB_REQUESTS = 3;
const thumbnails = new OnceCache<string>(MAX_THUMB_REQUESTS, (key, err) => console.warn("thumbnail failed", key, err));

function clone<T>(value: T): T {
  return value === undefined ? value : (JSON.parse(JSON.stringify(value)) as T);
}

// --- thumbnails ---

export function thumbnailFor(kind: string, id: string): Promise<string | null> {
  const size = thumbSize(state.project.width, state.project.height);
  return thumbnails.get(thumbKey(kind, id, size), () =>
    invoke<string>("render_thumbnail", { kind, id, width: size.width, height: size.height }),
  );
}

export function clearThumbnailCaches(): void {
  thumbnails.clear();
}

function fillThumb(img: HTMLImageElement, kind: string, id: string): void {
  void thumbnailFor(kind, id).then((url) => {
    if (url) img.src = url;
  });
}

// --- tabs ---

function familyOf(tab: TabKey): Family | undefined {
  return FAMILIES.find((f) => f.tab === tab);
}

export function closePicker(): void {
  state.pickerOpen = false;
  renderInspector();
}

export function renderInspector(): void {
  for (const tab of document.querySelectorAll<HTMLElement>("#inspector-tabs .tab")) {
    tab.classList.toggle("active", tab.dataset.tab === state.activeTab);
  }
  const body = $("inspector-body");
  body.replaceChildren();
  const family = familyOf(state.activeTab);
  const gridMode = state.pickerOpen && family !== undefined;
  body.classList.toggle("picker-mode", gridMode);
  if (state.activeTab === "project") return projectTab(body);
  if (state.activeTab === "audio") return audioTab(body);
  if (!family) return;
  if (gridMode) return renderGrid(body, family);
  const current = family.catalogue().find((c) => c.meta.id === state.project[family.idKey]);
  body.append(currentCard(family, current));
  if (family.tab === "background") backdropSection(body);
  if (current) body.append(...schemaControls(current.schema.fields, configOf(state.project, family.configKey)));
}

function configOf(project: Project, key: Family["configKey"]): Config {
  const config = project[key];
  if (config && typeof config === "object" && !Array.isArray(config)) return config;
  return (project[key] = {});
}

function groupTitle(text: string): HTMLElement {
  return h("div", { class: "group-title" }, text);
}

function currentCard(family: Family, current: ComponentInfo | undefined): HTMLElement {
  const thumb = h("img", { class: "cs-thumb", attrs: { alt: "" } });
  if (current) fillThumb(thumb, family.kind, current.meta.id);
  const button = h(
    "button",
    { class: "current-style", title: `Change ${family.label.toLowerCase()}` },
    thumb,
    h(
      "span",
      { class: "cs-info" },
      h("span", { class: "cs-name" }, current ? current.meta.name : "None"),
      h("span", { class: "cs-desc" }, current ? current.meta.description : ""),
    ),
    h("span", { class: "cs-change" }, "Change"),
  );
  button.addEventListener("click", () => {
    state.pickerOpen = true;
    renderInspector();
  });
  const wrap = h("div", { class: "section" }, groupTitle(family.label), button);
  return wrap;
}

function renderGrid(body: HTMLElement, family: Family): void {
  const items = family.catalogue();
  const done = h("button", { class: "btn small" }, "‹ Done");
  done.addEventListener("click", closePicker);
  const head = h(
    "div",
    { class: "picker-head" },
    done,
    h("span", { class: "picker-title" }, `Choose ${family.label.toLowerCase()}`),
    h("span", { class: "picker-count" }, String(items.length)),
  );
  const grid = h("div", { class: "picker-grid" });
  body.append(head, grid);
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const card = entry.target as HTMLElement;
        observer.unobserve(card);
        const img = card.querySelector("img");
        if (img) fillThumb(img, family.kind, card.dataset.id ?? "");
      }
    },
    { root: grid, rootMargin: "300px" },
  );
  const cards = items.map((info) => {
    const active = info.meta.id === state.project[family.idKey];
    const card = h(
      "button",
      { class: active ? "pick-card active" : "pick-card", title: info.meta.name, attrs: { "data-id": info.meta.id } },
      h("img", { class: "thumb", attrs: { alt: "" } }),
      h("span", { class: "pick-name" }, info.meta.name),
      h("span", { class: "pick-desc" }, info.meta.description),
    );
    card.addEventListener("click", () => {
      selectComponent(info, family);
      for (const other of grid.children) other.classList.toggle("active", other === card);
    });
    observer.observe(card);
    return card;
  });
  grid.append(...cards);
  requestAnimationFrame(() => grid.querySelector(".pick-card.active")?.scrollIntoView({ block: "nearest" }));
}

export function selectComponent(info: ComponentInfo, family: Family): void {
  state.project[family.idKey] = info.meta.id;
  state.project[family.configKey] = clone(info.defaultConfig) ?? {};
  hooks.rerender();
  hooks.scheduleSave();
}

// --- schema controls ---

function row(label: string, ...controls: Array<Node | string>): HTMLElement {
  return h("div", { class: "row" }, h("label", { class: "row-label" }, label), h("div", { class: "row-ctl" }, ...controls));
}

function isHexColour(text: string): boolean {
  return /^#[0-9a-fA-F]{6}$/.test(text);
}

function control(field: Field, config: Config, report: (value: unknown) => void): Array<Node | string> {
  const value = shownSetting(field, config[field.key]);
  switch (field.control) {
    case "color": {
      const text = typeof value === "string" ? value : "";
      const picker = h("input", { class: "color-swatch", attrs: { type: "color" } });
      picker.value = isHexColour(text) ? text.toLowerCase() : "#000000";
      const field_ = h("input", { class: "color-text", attrs: { type: "text", spellcheck: "false" } });
      field_.value = text;
      picker.addEventListener("input", () => {
        field_.value = picker.value;
        report(picker.value);
      });
      field_.addEventListener("change", () => {
        if (isHexColour(field_.value)) picker.value = field_.value.toLowerCase();
        report(field_.value);
      });
      return [picker, field_];
    }
    case "slider": {
      const min = field.min ?? 0;
      const input = h("input", { attrs: { type: "range" } });
      input.min = String(min);
      input.max = String(field.max ?? 1);
      input.step = String(field.step ?? 1);
      input.value = String(typeof value === "number" ? value : min);
      const label = h("span", { class: "slider-val" }, typeof value === "number" ? String(value) : "");
      input.addEventListener("input", () => {
        label.textContent = input.value;
        report(Number(input.value));
      });
      return [input, label];
    }
    case "toggle": {
      const input = h("input", { attrs: { type: "checkbox" } });
      input.checked = Boolean(value);
      input.addEventListener("change", () => report(input.checked));
      return [input];
    }
    case "select": {
      const select = h("select", {});
      for (const option of field.options ?? []) {
        const opt = h("option", {}, option.label);
        opt.value = option.value;
        opt.selected = option.value === value;
        select.append(opt);
      }
      select.addEventListener("change", () => report(select.value));
      return [select];
    }
    default: {
      const input = h("input", { attrs: { type: "text" } });
      input.value = value === undefined || value === null ? "" : String(value);
      input.addEventListener("change", () => report(input.value));
      return [input];
    }
  }
}

export function schemaControls(fields: Field[], config: Config): HTMLElement[] {
  const groups = new Map<string, Field[]>();
  for (const field of fields) {
    const name = field.group || "General";
    groups.set(name, [...(groups.get(name) ?? []), field]);
  }
  const sections: HTMLElement[] = [];
  for (const [name, members] of groups) {
    const section = h("div", { class: "section" }, groupTitle(name));
    for (const field of members) {
      const report = (value: unknown) => {
        config[field.key] = value;
        hooks.rerender();
        hooks.scheduleSave();
      };
      section.append(row(field.label, ...control(field, config, report)));
    }
    sections.push(section);
  }
  return sections;
}

// --- backdrop ---

function openChooser(id: string): void {
  $input(id).click();
}

function smallButton(text: string, onClick: () => void): HTMLButtonElement {
  const btn = h("button", { class: "btn small" }, text);
  btn.addEventListener("click", onClick);
  return btn;
}

function backdropSection(body: HTMLElement): void {
  const project = state.project;
  const video = project.backgroundVideo;
  const section = h("div", { class: "section" }, groupTitle("Backdrop"));
  if (video) {
    const isImage = video.kind === "image";
    const name = h("span", { class: "media-name", title: video.name, attrs: { dir: "auto" } }, `${isImage ? "🖼" : "🎬"} ${video.name}`);
    section.append(
      h(
        "div",
        { class: "row media-row" },
        name,
        h(
          "div",
          { class: "row-ctl" },
          // Either kind may replace either: the file chosen decides what it is.
          smallButton("Replace…", () => openChooser("backdrop-replace-file")),
          smallButton("Remove", () => {
            project.backgroundVideo = null;
            renderInspector();
            hooks.rerender();
            hooks.scheduleSave();
          }),
        ),
      ),
    );
  } else {
    section.append(
      h(
        "div",
        { class: "row media-row" },
        h("span", { class: "media-name" }, "None"),
        h(
          "div",
          { class: "row-ctl" },
          smallButton("Load video…", () => openChooser("backdrop-file")),
          smallButton("Load image…", () => openChooser("backdrop-image-file")),
        ),
      ),
    );
  }
  body.append(section);
  if (video && state.backdropInfo) {
    if (!project.backgroundVideoConfig) project.backgroundVideoConfig = clone(state.backdropInfo.defaultConfig) ?? {};
    body.append(...schemaControls(state.backdropInfo.schema.fields, project.backgroundVideoConfig));
  }
}

function isEmptyObject(value: unknown): boolean {
  return !value || (typeof value === "object" && Object.keys(value as object).length === 0);
}

/** What a chooser asks for: a picture, a video, or either (the library tells which the file is). */
type BackdropChoice = "image" | "video" | "any";

const CHOICE_NOUNS: Record<BackdropChoice, string> = { image: "a picture", video: "a video", any: "a picture or a video" };

async function importBackdrop(file: File, choice: BackdropChoice): Promise<void> {
  const project = state.project;
  const command = choice === "image" ? "import_backdrop_image_bytes" : "import_backdrop_bytes";
  let meta: BackgroundVideoMeta;
  try {
    meta = await invoke<BackgroundVideoMeta>(command, { name: file.name, bytes: await fileBytes(file) });
  } catch (err) {
    throw `${file.name} could not be read as ${CHOICE_NOUNS[choice]} (${errorText(err)})`;
  }
  if (state.project !== project) return;
  project.backgroundVideo = meta;
  if (isEmptyObject(project.backgroundVideoConfig)) {
    project.backgroundVideoConfig = state.backdropInfo ? clone(state.backdropInfo.defaultConfig) ?? {} : {};
  }
  renderInspector();
  hooks.rerender();
  hooks.scheduleSave();
}

// --- audio tab ---

function musicName(music: AudioMeta | null): HTMLElement {
  if (!music) return h("span", { class: "media-name" }, "None");
  const missing = hooks.missingSong()?.assetId === music.assetId;
  return h(
    "span",
    { class: missing ? "media-name missing" : "media-name", title: missing ? missingSongText(music) : music.name, attrs: { dir: "auto" } },
    missing ? `♪ ${music.name} (missing)` : `♪ ${music.name}`,
  );
}

function audioTab(body: HTMLElement): void {
  const project = state.project;
  const music = project.audio;
  // The file may have left the library since the song was loaded: a change redraws the tab.
  if (music) void hooks.checkSong();
  body.append(
    h(
      "div",
      { class: "section" },
      groupTitle("Music"),
      h(
        "div",
        { class: "row media-row" },
        musicName(music),
        h("div", { class: "row-ctl" }, smallButton(music ? "Replace…" : "Load…", () => openChooser("audio-file"))),
      ),
    ),
  );
  const sound = project.backgroundSound;
  const section = h("div", { class: "section" }, groupTitle("Background sound"));
  if (!sound) {
    section.append(
      h(
        "div",
        { class: "row media-row" },
        h("span", { class: "media-name" }, "None"),
        h("div", { class: "row-ctl" }, smallButton("Load sound…", () => openChooser("bg-sound-file"))),
      ),
    );
    body.append(section);
    return;
  }
  const volume = h("input", { attrs: { type: "range", min: "0", max: "1", step: "0.05" } });
  volume.value = String(project.backgroundSoundVolume);
  const volumeLabel = h("span", { class: "slider-val" }, `${Math.round(project.backgroundSoundVolume * 100)}%`);
  volume.addEventListener("input", () => {
    project.backgroundSoundVolume = Number(volume.value);
    volumeLabel.textContent = `${Math.round(project.backgroundSoundVolume * 100)}%`;
    hooks.applyBgSettings();
    hooks.scheduleSave();
  });
  const loop = h("input", { attrs: { type: "checkbox" } });
  loop.checked = project.backgroundSoundLoop;
  loop.addEventListener("change", () => {
    project.backgroundSoundLoop = loop.checked;
    hooks.applyBgSettings();
    hooks.scheduleSave();
  });
  section.append(
    h(
      "div",
      { class: "row media-row" },
      h("span", { class: "media-name", title: sound.name, attrs: { dir: "auto" } }, `♫ ${sound.name}`),
      h(
        "div",
        { class: "row-ctl" },
        smallButton("Replace…", () => openChooser("bg-sound-file")),
        smallButton("Remove", hooks.removeBgSound),
      ),
    ),
    row("Volume", volume, volumeLabel),
    row("Loop to end", loop),
    h(
      "p",
      { class: "hint" },
      "Mixed under the music in the exported video. Loop repeats it until the video ends; off plays it once.",
    ),
  );
  body.append(section);
}

// --- project tab ---

const RESOLUTIONS: Array<[string, string]> = [
  ["1920x1080", "Landscape 1920×1080"],
  ["1080x1920", "Vertical 1080×1920"],
  ["1080x1080", "Square 1080×1080"],
];
const FRAME_RATES = [24, 25, 30, 60];

/**
 * A selection box of `options` with `current` selected. A current value that is
 * not among them (an imported project's 50 fps, say) is listed too: shown as
 * another choice it would read wrongly, and choosing that choice would change nothing.
 */
function selectBox(
  options: Array<[string, string]>,
  current: string,
  currentLabel: string,
  onChange: (value: string) => void,
): HTMLSelectElement {
  const select = h("select", {});
  const listed = options.some(([value]) => value === current) ? options : [...options, [current, currentLabel] as [string, string]];
  for (const [value, label] of listed) {
    const opt = h("option", {}, label);
    opt.value = value;
    opt.selected = value === current;
    select.append(opt);
  }
  select.addEventListener("change", () => onChange(select.value));
  return select;
}

function projectTab(body: HTMLElement): void {
  const project = state.project;
  const resolution = selectBox(RESOLUTIONS, sizeValue(project.width, project.height), `${project.width}×${project.height}`, (value) => {
    const size = parseSizeValue(value);
    if (size) hooks.setCanvasSize(size.width, size.height);
  });
  const rate = selectBox(
    FRAME_RATES.map((n) => [String(n), `${n} fps`]),
    String(project.fps),
    `${project.fps} fps`,
    (value) => {
      project.fps = Number(value);
      hooks.setScrubRange();
      hooks.rerender();
      hooks.scheduleSave();
    },
  );
  const bpm = h("input", { class: "bpm", attrs: { type: "number", min: String(MIN_BPM), max: String(MAX_BPM) } });
  bpm.value = String(project.bpm);
  bpm.addEventListener("change", () => {
    project.bpm = parseBpm(bpm.value);
    bpm.value = String(project.bpm);
    hooks.rerender();
    hooks.scheduleSave();
  });
  body.append(
    h("div", { class: "section" }, groupTitle("Canvas"), row("Resolution", resolution), row("Frame rate", rate), row("BPM", bpm)),
  );
}

export function connectInspector(): void {
  for (const tab of document.querySelectorAll<HTMLElement>("#inspector-tabs .tab")) {
    tab.addEventListener("click", () => {
      state.activeTab = tab.dataset.tab as TabKey;
      state.pickerOpen = false;
      renderInspector();
    });
  }
  for (const [id, choice] of [
    ["backdrop-file", "video"],
    ["backdrop-image-file", "image"],
    ["backdrop-replace-file", "any"],
  ] as const) {
    const input = $input(id);
    input.addEventListener("change", () => {
      const file = input.files?.[0];
      input.value = "";
      if (!file) return;
      importBackdrop(file, choice).catch((err) => {
        console.error("backdrop import failed", err);
        window.alert(`Backdrop import failed: ${errorText(err)}`);
      });
    });
  }
}
