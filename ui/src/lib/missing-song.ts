// A song whose file is gone from the library: the project still names it, but
// the editor cannot play it and the video has no sound.
import type { AudioMeta } from "../types";

/** Whether a failed read of an asset means its file is not there. */
export function fileIsMissing(error: string): boolean {
  return /No such file or directory/.test(error);
}

/** What the editor says of such a song: by its file's name, never by the library's id for it. */
export function missingSongText(audio: Pick<AudioMeta, "name">): string {
  return `The song ${audio.name} is missing from the library; the video will have no sound.`;
}

/** The back end's note on an export ("the song … no sound"), as a sentence. */
export function noteSentence(note: string): string {
  const text = note.trim();
  if (!text) return "";
  return text[0].toUpperCase() + text.slice(1) + (text.endsWith(".") ? "" : ".");
}
