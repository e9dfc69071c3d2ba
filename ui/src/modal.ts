// The page's modal dialogs (paste lyrics, open project, export thumbnail, a
// save refused because the project changed elsewhere).
// While one is open the page behind it takes no focus or clicks: the keyboard
// stays in the dialog, rather than reaching Load Audio or Export unseen
// behind the dimmed layer.
import { $, isShown, show } from "./dom";
import { hooks } from "./hooks";

export const MODALS = ["open-modal", "lyrics-modal", "thumb-modal", "conflict-modal"];
const FOCUSABLE = "textarea, input, select, button";

let focusBefore: HTMLElement | null = null;

export function modalOpen(): boolean {
  return MODALS.some((id) => isShown($(id)));
}

export function setModal(id: string, open: boolean): void {
  const dialog = $(id);
  const wasOpen = modalOpen();
  show(dialog, open);
  hooks.syncOverlayVisibility();
  const anyOpen = modalOpen();
  $("app").inert = anyOpen;
  if (anyOpen && !wasOpen) {
    const active = document.activeElement;
    focusBefore = active instanceof HTMLElement && active !== document.body ? active : null;
  }
  if (open && !dialog.contains(document.activeElement)) {
    dialog.querySelector<HTMLElement>(FOCUSABLE)?.focus();
  } else if (!anyOpen) {
    const back = focusBefore;
    focusBefore = null;
    if (back?.isConnected) back.focus();
  }
}
