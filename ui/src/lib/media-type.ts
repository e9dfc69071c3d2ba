// The media type of a song or sound from its file name. A Blob without one
// leaves the web view to guess the format from the bytes, and the guess made
// for one song (an MP4, say) could stay with the player for the next.

interface AudioFormat {
  type: string;
  /** How the user knows the format, for messages. */
  format: string;
}

const FORMATS: Record<string, AudioFormat> = {
  mp3: { type: "audio/mpeg", format: "MP3" },
  m4a: { type: "audio/mp4", format: "AAC (in an M4A file)" },
  mp4: { type: "audio/mp4", format: "AAC (in an MP4 file)" },
  aac: { type: "audio/aac", format: "AAC" },
  wav: { type: "audio/wav", format: "WAV" },
  ogg: { type: "audio/ogg", format: "Ogg" },
  oga: { type: "audio/ogg", format: "Ogg" },
  opus: { type: "audio/ogg", format: "Opus" },
  flac: { type: "audio/flac", format: "FLAC" },
  webm: { type: "audio/webm", format: "WebM" },
};

function extension(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

/** The type for `name`'s extension (any case), or "" when it is not known. */
export function audioType(name: string): string {
  return FORMATS[extension(name)]?.type ?? "";
}

/** The format `name`'s extension names, as the user knows it: "FLAC", or ".xyz" files for one not listed. */
export function audioFormatName(name: string): string {
  const ext = extension(name);
  if (!ext) return "this file's";
  return FORMATS[ext]?.format ?? `.${ext}`;
}
