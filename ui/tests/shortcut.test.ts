import { test } from "node:test";
import assert from "node:assert/strict";
import { commandHeld, isMacPlatform, shortcutHint } from "../src/lib/shortcut";

test("shortcut hints show Ctrl off the Mac and ⌘ on it", () => {
  const cases: Array<[string, boolean, string]> = [
    ["S", false, "Ctrl+S"],
    ["Shift+S", false, "Ctrl+Shift+S"],
    ["S", true, "⌘S"],
    ["Shift+S", true, "⇧⌘S"],
  ];
  for (const [keys, mac, hint] of cases) assert.equal(shortcutHint(keys, mac), hint, `${keys} mac=${mac}`);
  assert.equal(isMacPlatform("MacIntel"), true);
  assert.equal(isMacPlatform("Linux x86_64"), false);
  assert.equal(isMacPlatform("Win32"), false);
});

test("the command modifier is Ctrl off the Mac, ⌘ on it", () => {
  assert.equal(commandHeld({ ctrlKey: true, metaKey: false }, false), true);
  assert.equal(commandHeld({ ctrlKey: false, metaKey: true }, false), false);
  assert.equal(commandHeld({ ctrlKey: false, metaKey: true }, true), true);
  assert.equal(commandHeld({ ctrlKey: true, metaKey: false }, true), false);
});
