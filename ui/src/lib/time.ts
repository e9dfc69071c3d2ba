// Time texts shown across the page. Parts are truncated, never rounded up, so a
// playhead never shows a second it has not reached yet.

// A hair of tolerance so that times stored to the millisecond (1.29) do not read as
// 1.28 after the binary multiply.
const EPS = 1e-6;

function pad2(n: number): string {
  return n < 10 ? `0${n}` : `${n}`;
}

function safe(sec: number): number {
  return Number.isFinite(sec) && sec > 0 ? sec : 0;
}

/** "m:ss.hh", e.g. 1:05.40. Negative or non-finite times show as 0. */
export function timeText(sec: number): string {
  const hundredths = Math.floor(safe(sec) * 100 + EPS);
  const minutes = Math.floor(hundredths / 6000);
  const seconds = Math.floor(hundredths / 100) % 60;
  return `${minutes}:${pad2(seconds)}.${pad2(hundredths % 100)}`;
}

/** "m:ss", e.g. 1:05. */
export function timeTextShort(sec: number): string {
  const whole = Math.floor(safe(sec) + EPS);
  return `${Math.floor(whole / 60)}:${pad2(whole % 60)}`;
}

/** Whole seconds since a start moment as "m:ss" (the auto-time ticker). */
export function elapsedText(ms: number): string {
  return timeTextShort(Math.floor(safe(ms) / 1000));
}

/** Seconds rounded to milliseconds, the precision every written time keeps. */
export function roundMs(sec: number): number {
  return Math.round(sec * 1000) / 1000;
}
