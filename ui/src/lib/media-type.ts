// The media type of a song or sound from its file name. A Blob without one
// leaves the web view to guess the format from the bytes, and the guess made
// for one song (an MP4, say) could stay with the player for the next.

const TYPES: Record<string, string> = {
  mp3: "audio/mpeg",
  m4a: "audio/mp4",
  mp4: "audio/mp4",
  aac: "audio/aac",
  wav: "audio/wav",
  ogg: "audio/ogg",
  oga: "audio/ogg",
  opus: "audio/ogg",
  flac: "audio/flac",
  webm: "audio/webm",
};

/** The type for `name`'s extension (any case), or "" when it is not known. */
export function audioType(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : (TYPES[name.slice(dot + 1).toLowerCase()] ?? "");
}
