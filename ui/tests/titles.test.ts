import { test } from "node:test";
import assert from "node:assert/strict";
import { distinctFrom } from "../src/lib/titles";

test("the part of a title that tells it from the others starts at the word that differs", () => {
  const long = "A song whose title keeps going and going";
  // [title, the others, the part shown after the split (the whole title: no split)]
  const cases: Array<[string, string[], string]> = [
    [`${long} (live) copy`, [`${long} (live)`, "Other"], "copy"],
    [`${long} (live)`, [`${long} (live) copy`], `${long} (live)`], // another's start: nothing differs
    [`${long} take two`, [`${long} taken`, `${long} take one`], "two"], // the closest title counts
    ["Midnight", ["Midday"], "Midnight"], // no whole word shared
    ["Same", ["Same"], "Same"],
    ["Alone", [], "Alone"],
    ["ہمیشہ یاد رہو گے", ["ہمیشہ یاد رکھنا"], "رہو گے"],
  ];
  for (const [title, others, shown] of cases) assert.equal(title.slice(distinctFrom(title, others)), shown, title);
});
