// Small DOM helpers. Text from projects and files always goes in as text nodes.

export function $(id: string): HTMLElement {
  const el = document.getElementById(id);
  if (!el) throw new Error(`missing element #${id}`);
  return el;
}

export function $input(id: string): HTMLInputElement {
  return $(id) as HTMLInputElement;
}

type Child = Node | string | null | undefined | false;

export function h<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props: { class?: string; title?: string; attrs?: Record<string, string>; style?: Partial<CSSStyleDeclaration> } = {},
  ...children: Child[]
): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  if (props.class) el.className = props.class;
  if (props.title !== undefined) el.title = props.title;
  if (props.attrs) for (const [k, v] of Object.entries(props.attrs)) el.setAttribute(k, v);
  if (props.style) Object.assign(el.style, props.style);
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    el.append(child); // strings become text nodes, never markup
  }
  return el;
}

/** Sets an element's text only when it differs: an unchanged write still costs a new layout. */
export function setText(el: Element, text: string): void {
  if (el.textContent !== text) el.textContent = text;
}

export function show(el: HTMLElement, visible: boolean): void {
  el.classList.toggle("hidden", !visible);
}

export function isShown(el: HTMLElement): boolean {
  return !el.classList.contains("hidden");
}

export function devicePixelRatio(): number {
  return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
}

/** Whether keyboard focus sits in a field that takes typed text. */
export function focusInTextField(): boolean {
  const el = document.activeElement;
  if (!el) return false;
  if (el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return true;
  if (el instanceof HTMLInputElement) {
    return !["range", "checkbox", "radio", "button", "submit", "color", "file"].includes(el.type);
  }
  return (el as HTMLElement).isContentEditable === true;
}

/**
 * A chosen file's bytes. A file that is gone by the time it is read (or a name
 * typed into the chooser that names none) fails in the web view's own words,
 * "The object can not be found here.", which name neither the file nor what
 * happened: the refusal says both.
 */
export async function fileBytes(file: File): Promise<Uint8Array> {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (err) {
    if (err instanceof DOMException && err.name === "NotFoundError") throw `${file.name} was not found: it may have been moved, renamed or deleted`;
    throw `${file.name} could not be read (${err instanceof Error ? err.message : String(err)})`;
  }
}

/** Object URL of bytes of the media type `type` ("" when not known). */
export function bytesUrl(bytes: Uint8Array<ArrayBuffer>, type = ""): string {
  return URL.createObjectURL(new Blob([bytes], { type }));
}
