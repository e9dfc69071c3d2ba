import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

// The page's views reach each other through hooks.ts only: no view imports
// another, so each can be read and changed on its own.
const VIEWS = ["dialogs", "inspector", "preview", "project", "timing"];

test("the five views import no other view", () => {
  for (const view of VIEWS) {
    const source = readFileSync(fileURLToPath(new URL(`../src/${view}.ts`, import.meta.url)), "utf8");
    const imported = [...source.matchAll(/from "\.\/([\w-]+)"/g)].map((m) => m[1]);
    const views = imported.filter((name) => VIEWS.includes(name));
    assert.deepEqual(views, [], `${view}.ts imports ${views.join(", ")}`);
  }
});
