import { test } from "node:test";
import assert from "node:assert/strict";
import { LatestFrame, OnceCache } from "../src/lib/requests";

/** A send whose answers the test releases one by one. */
function manualSend() {
  const sent: number[] = [];
  const answers: Array<() => void> = [];
  const send = (frame: number) => {
    sent.push(frame);
    return new Promise<void>((resolve) => answers.push(resolve));
  };
  const answer = async () => {
    answers.shift()?.();
    await new Promise((r) => setTimeout(r, 0));
  };
  return { sent, send, answer };
}

test("frames asked for while one renders collapse to the newest", async () => {
  const m = manualSend();
  const frames = new LatestFrame(m.send);
  frames.request(9);
  frames.request(10);
  frames.request(11);
  frames.request(12);
  assert.deepEqual(m.sent, [9]);
  await m.answer();
  assert.deepEqual(m.sent, [9, 12]);
  await m.answer();
  assert.deepEqual(m.sent, [9, 12]);
});

test("a repeat of the frame in flight is dropped, unless the picture changed", async () => {
  const m = manualSend();
  const frames = new LatestFrame(m.send);
  frames.request(9);
  frames.request(9);
  await m.answer();
  assert.deepEqual(m.sent, [9]);

  frames.request(9);
  frames.request(9, true); // an edit arrived while frame 9 was rendering
  frames.request(9); // and a plain repeat after it keeps the edit's claim
  await m.answer();
  assert.deepEqual(m.sent, [9, 9, 9]);
  await m.answer();
  assert.deepEqual(m.sent, [9, 9, 9]);
});

test("a failed render still lets the waiting frame go", async () => {
  const sent: number[] = [];
  const frames = new LatestFrame((f) => {
    sent.push(f);
    return f === 1 ? Promise.reject(new Error("boom")) : Promise.resolve();
  });
  frames.request(1);
  frames.request(2);
  await new Promise((r) => setTimeout(r, 0));
  assert.deepEqual(sent, [1, 2]);
});

test("thumbnails: one render per key, at most three at once, failures not kept", async () => {
  const errors: string[] = [];
  const cache = new OnceCache<string>(3, (key) => errors.push(key));
  let running = 0;
  let peak = 0;
  const produced: string[] = [];
  const releases: Array<() => void> = [];
  const produce = (key: string, fail = false) => () => {
    produced.push(key);
    running++;
    peak = Math.max(peak, running);
    return new Promise<string>((resolve, reject) =>
      releases.push(() => {
        running--;
        if (fail) reject(new Error("no renderer"));
        else resolve(`url:${key}`);
      }),
    );
  };
  const tick = () => new Promise((r) => setTimeout(r, 0));

  const a1 = cache.get("a", produce("a"));
  const a2 = cache.get("a", produce("a")); // the card and the grid ask together
  const others = ["b", "c", "d", "e"].map((k) => cache.get(k, produce(k, k === "c")));
  await tick();
  assert.deepEqual(produced, ["a", "b", "c"]);
  // release in order; each freed slot goes to the next waiter
  while (releases.length) {
    releases.shift()!();
    await tick();
  }
  assert.equal(await a1, "url:a");
  assert.equal(await a2, "url:a");
  assert.deepEqual(await Promise.all(others), ["url:b", null, "url:d", "url:e"]);
  assert.deepEqual(produced, ["a", "b", "c", "d", "e"]);
  assert.equal(peak, 3);
  assert.deepEqual(errors, ["c"]);

  // finished keys come from the cache; a failed key is tried again
  assert.equal(await cache.get("a", produce("a")), "url:a");
  const retry = cache.get("c", produce("c"));
  await tick();
  releases.shift()!();
  assert.equal(await retry, "url:c");
  assert.deepEqual(produced, ["a", "b", "c", "d", "e", "c"]);

  // a canvas change empties the cache
  cache.clear();
  const again = cache.get("a", produce("a"));
  await tick();
  releases.shift()!();
  assert.equal(await again, "url:a");
  assert.equal(produced.at(-1), "a");
});
