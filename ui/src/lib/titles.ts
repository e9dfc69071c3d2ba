// Telling projects apart by title in a narrow list: titles that share a long
// start all end in the same ellipsis unless the part that differs is shown.

function sharedStart(a: string, b: string): number {
  const n = Math.min(a.length, b.length);
  let i = 0;
  while (i < n && a[i] === b[i]) i++;
  return i;
}

/**
 * Where the part of `title` that tells it from `others` begins: the start of
 * the word in which it first differs from the title it shares most with.
 * 0 when it shares no whole word with any of them, or when nothing in it
 * differs (it is another's start, or the same title).
 */
export function distinctFrom(title: string, others: readonly string[]): number {
  let shared = 0;
  for (const other of others) shared = Math.max(shared, sharedStart(title, other));
  if (shared >= title.length) return 0;
  let start = shared;
  if (/\s/.test(title[start])) {
    while (/\s/.test(title[start])) start++; // it differs from the next word on
  } else {
    while (start > 0 && !/\s/.test(title[start - 1])) start--;
  }
  return start;
}
