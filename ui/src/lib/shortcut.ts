// Keyboard shortcuts as each platform writes and presses them: ⌘ on a Mac,
// Ctrl elsewhere.

export function isMacPlatform(platform: string): boolean {
  return /^(Mac|iPhone|iPad)/.test(platform);
}

/** The hint for `keys` ("S", "Shift+S"): "⇧⌘S" on a Mac, "Ctrl+Shift+S" elsewhere. */
export function shortcutHint(keys: string, mac: boolean): string {
  if (!mac) return `Ctrl+${keys}`;
  const parts = keys.split("+");
  const key = parts.pop() ?? "";
  return (parts.includes("Shift") ? "⇧" : "") + "⌘" + key;
}

/** Whether the platform's command modifier (⌘ on a Mac, Ctrl elsewhere) is held. */
export function commandHeld(ev: Pick<KeyboardEvent, "metaKey" | "ctrlKey">, mac: boolean): boolean {
  return mac ? ev.metaKey : ev.ctrlKey;
}
