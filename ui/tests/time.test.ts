import { test } from "node:test";
import assert from "node:assert/strict";
import { elapsedText, roundMs, timeText, timeTextShort } from "../src/lib/time";

test("time text with hundredths truncates each part", () => {
  const cases: Array<[number, string]> = [
    [65.4, "1:05.40"],
    [0, "0:00.00"],
    [59.999, "0:59.99"],
    [60, "1:00.00"],
    [1.29, "0:01.29"], // stored to the millisecond, must not read as .28
    [0.07, "0:00.07"],
    [3599.5, "59:59.50"],
    [3723.456, "62:03.45"],
    [-3, "0:00.00"],
    [Number.NaN, "0:00.00"],
  ];
  for (const [sec, text] of cases) assert.equal(timeText(sec), text, `timeText(${sec})`);
});

test("time text without hundredths", () => {
  const cases: Array<[number, string]> = [
    [65.4, "1:05"],
    [0, "0:00"],
    [59.99, "0:59"],
    [300, "5:00"],
    [-1, "0:00"],
  ];
  for (const [sec, text] of cases) assert.equal(timeTextShort(sec), text, `timeTextShort(${sec})`);
});

test("elapsed text counts whole seconds", () => {
  assert.equal(elapsedText(0), "0:00");
  assert.equal(elapsedText(999), "0:00");
  assert.equal(elapsedText(61_500), "1:01");
});

test("times round to milliseconds", () => {
  assert.equal(roundMs(1.23456), 1.235);
  assert.equal(roundMs(2), 2);
  assert.equal(roundMs(0.0004), 0);
});
