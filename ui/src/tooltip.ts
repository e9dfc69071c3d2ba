// Tooltips the page draws itself, for the timing strip: the web view's own
// ones are cut off where the window ends, and the strip's right-hand regions
// and buttons sit against that edge. An element shows the text of its
// `data-tip` attribute; the tip is kept inside the window.
import { h, show } from "./dom";
import { tipPlace } from "./lib/geometry";

const DELAY_MS = 500;

let tip: HTMLElement | null = null;
let timer: ReturnType<typeof setTimeout> | null = null;

export function setTip(el: HTMLElement, text: string): void {
  el.dataset.tip = text;
}

function hide(): void {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  if (tip) show(tip, false);
}

function showFor(el: HTMLElement, x: number, y: number): void {
  const text = el.dataset.tip;
  if (!tip || !text) return;
  tip.textContent = text;
  show(tip, true);
  const { left, top } = tipPlace(x, y, tip.offsetWidth, tip.offsetHeight, window.innerWidth, window.innerHeight);
  tip.style.left = `${left}px`;
  tip.style.top = `${top}px`;
}

/** Shows the tips of the elements inside `root`. */
export function connectTips(root: HTMLElement): void {
  tip = h("div", { class: "tip hidden", attrs: { id: "tip", role: "tooltip" } });
  document.body.append(tip);
  let over: HTMLElement | null = null;
  root.addEventListener("mouseover", (ev) => {
    const el = (ev.target as Element).closest<HTMLElement>("[data-tip]");
    if (el === over) return;
    over = el;
    hide();
    if (!el) return;
    const { clientX, clientY } = ev;
    timer = setTimeout(() => showFor(el, clientX, clientY), DELAY_MS);
  });
  root.addEventListener("mouseleave", () => {
    over = null;
    hide();
  });
  // A click or a drag acts on the element: the tip would only be in the way.
  root.addEventListener("mousedown", hide);
  window.addEventListener("blur", hide);
}
