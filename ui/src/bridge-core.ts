// The transport side of the bridge, free of page globals so that it can be tested
// on its own: message encoding, reply decoding and error texts.

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title: string;
  defaultPath: string;
  filters: FileFilter[];
}

export type EventHandler = (payload: unknown) => void;

export interface Transport {
  /** Runs a named command with one argument object; rejects with the error text. */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** The native save-file dialog: the chosen path, or null when cancelled. */
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
}

/** Name of the WebKit script message handler the desktop host registers. */
export const HANDLER_NAME = "sorvel";
/** The command name under which the host opens its save-file dialog. */
export const SAVE_DIALOG_COMMAND = "plugin:dialog|save";

/**
 * A command as the host takes it: its JSON text, or, when it carries a file's
 * bytes, [JSON text, Base64 text, …] with each byte array in the JSON replaced
 * by {base64Part: its place in the list}. As arrays of numbers a 100 MB song
 * made 400 MB of JSON and held the page and the window for a minute; inside
 * the JSON text, reading the Base64 alone took the host seconds.
 */
export function encodeMessage(command: string, args: Record<string, unknown>): string | string[] {
  const parts: string[] = [];
  const text = JSON.stringify({ cmd: command, args }, (_key, value) => {
    if (!(value instanceof Uint8Array)) return value;
    parts.push(toBase64(value));
    return { base64Part: parts.length };
  });
  return parts.length > 0 ? [text, ...parts] : text;
}

type NativeBase64 = { toBase64?: () => string };

export function toBase64(bytes: Uint8Array): string {
  const native = (bytes as NativeBase64).toBase64;
  if (native) return native.call(bytes);
  const CHUNK = 0x1000; // far quicker per byte than larger steps in the web view's engine
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += CHUNK) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK) as unknown as number[]));
  return btoa(parts.join(""));
}

/** Bytes as the back end answers them ({base64: text}) or as an array of numbers. */
export function decodeBytes(answer: unknown): Uint8Array<ArrayBuffer> {
  if (answer instanceof Uint8Array || Array.isArray(answer)) return Uint8Array.from(answer as ArrayLike<number>);
  const text = (answer as { base64?: unknown } | null)?.base64;
  if (typeof text !== "string") throw "the back end answered no bytes";
  const native = (Uint8Array as { fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }).fromBase64;
  if (native) return native(text);
  const binary = atob(text);
  const out = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
  return out;
}

/** The error text of a rejection, whatever shape the transport gave it. */
export function errorText(err: unknown): string {
  if (typeof err === "string") return err;
  if (err instanceof Error) return err.message;
  if (err && typeof err === "object" && "message" in err) return String((err as { message: unknown }).message);
  return String(err);
}

/** The desktop host: replies are the result as JSON text; failures reject with the error text. */
export function webkitTransport(post: (message: string | string[]) => Promise<unknown>): Transport {
  const call = async (command: string, args: Record<string, unknown>) => {
    let reply: unknown;
    try {
      reply = await post(encodeMessage(command, args));
    } catch (err) {
      throw errorText(err);
    }
    return typeof reply === "string" ? (reply === "" ? null : JSON.parse(reply)) : (reply ?? null);
  };
  return {
    invoke: call,
    saveDialog: async (options) => {
      const path = await call(SAVE_DIALOG_COMMAND, { ...options });
      return typeof path === "string" ? path : null;
    },
  };
}

/** Handlers by event name; one failing handler does not stop the others. */
export class EventHub {
  private readonly handlers = new Map<string, EventHandler[]>();

  on(event: string, handler: EventHandler): void {
    const list = this.handlers.get(event) ?? [];
    list.push(handler);
    this.handlers.set(event, list);
  }

  emit(event: string, payload: unknown): void {
    for (const handler of this.handlers.get(event) ?? []) {
      try {
        handler(payload);
      } catch (err) {
        console.error(`event ${event} handler failed`, err);
      }
    }
  }
}
