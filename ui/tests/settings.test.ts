import { test } from "node:test";
import assert from "node:assert/strict";
import { shownSetting } from "../src/lib/settings";
import type { Field } from "../src/types";

const field = (control: string, extra: Partial<Field> = {}): Field => ({ key: "k", label: "K", control, default: null, ...extra });

test("a setting's control shows the value that is drawn", () => {
  const font = field("select", { default: "serif", options: [{ value: "sans", label: "Sans" }, { value: "serif", label: "Serif" }] });
  const size = field("slider", { default: 40, min: 10, max: 100 });
  const open = field("slider", { default: 1 });
  const glow = field("toggle", { default: true });
  const ink = field("color", { default: "#ffffff" });
  const cases: Array<[string, Field, unknown, unknown]> = [
    ["a stored choice", font, "sans", "sans"],
    ["a choice that no longer exists", font, "Gone Font", "serif"],
    ["a choice of the wrong type", font, 3, "serif"],
    ["a number", size, 55, 55],
    ["a number below the bound", size, -5, 10],
    ["a number above the bound", size, 1e9, 100],
    ["a number as text", size, "55", 40],
    ["an unbounded number", open, 1e6, 1e6],
    ["a flag", glow, false, false],
    ["a flag as text", glow, "false", true],
    ["a colour", ink, "#123456", "#123456"],
    ["a colour that is no text", ink, 255, "#ffffff"],
    ["nothing stored", ink, undefined, "#ffffff"],
    ["null stored", size, null, 40],
  ];
  for (const [name, f, stored, shown] of cases) assert.deepEqual(shownSetting(f, stored), shown, name);
});
