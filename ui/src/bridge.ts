// The page's only way to the back end. One interface, two transports: the desktop
// host (WebKit script message handler with reply, events pushed by evaluating
// script) and the fake back end that lets the page run in a plain browser.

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

declare global {
  interface Window {
    /** The back end pushes an event: `__sorvelEmit("render_progress", {...})`. */
    __sorvelEmit?: (event: string, payload: unknown) => void;
    /** The back end reports that the window moved. */
    __sorvelWindowMoved?: () => void;
    /** A stand-in transport installed before the page script runs (the fake back end). */
    __sorvelTransport?: Transport;
    webkit?: { messageHandlers?: Record<string, { postMessage(message: unknown): Promise<unknown> }> };
  }
}

/** Name of the WebKit script message handler the desktop host registers. */
export const HANDLER_NAME = "sorvel";
/** The command name under which the host opens its save-file dialog. */
export const SAVE_DIALOG_COMMAND = "plugin:dialog|save";

/** Arguments as JSON text; byte arrays travel as arrays of numbers. */
export function encodeMessage(command: string, args: Record<string, unknown>): string {
  return JSON.stringify({ cmd: command, args }, (_key, value) =>
    value instanceof Uint8Array ? Array.from(value) : value,
  );
}

/** The error text of a rejection, whatever shape the transport gave it. */
export function errorText(err: unknown): string {
  if (typeof err === "string") return err;
  if (err instanceof Error) return err.message;
  if (err && typeof err === "object" && "message" in err) return String((err as { message: unknown }).message);
  return String(err);
}

/** The desktop host: replies are the result as JSON text; failures reject with the error text. */
export function webkitTransport(post: (message: string) => Promise<unknown>): Transport {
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

const listeners = new Map<string, EventHandler[]>();
const moveListeners: Array<() => void> = [];
let transport: Transport | null = null;

function currentTransport(): Transport {
  if (transport) return transport;
  if (window.__sorvelTransport) {
    transport = window.__sorvelTransport;
  } else {
    const handler = window.webkit?.messageHandlers?.[HANDLER_NAME];
    if (!handler) throw "no desktop bridge: open the page inside Sorvel";
    transport = webkitTransport((message) => handler.postMessage(message));
  }
  return transport;
}

export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  try {
    return currentTransport().invoke(command, args) as Promise<T>;
  } catch (err) {
    return Promise.reject(errorText(err));
  }
}

export function saveDialog(options: SaveDialogOptions): Promise<string | null> {
  try {
    return currentTransport().saveDialog(options);
  } catch (err) {
    return Promise.reject(errorText(err));
  }
}

export function listen(event: string, handler: EventHandler): void {
  const list = listeners.get(event) ?? [];
  list.push(handler);
  listeners.set(event, list);
}

export function onWindowMoved(handler: () => void): void {
  moveListeners.push(handler);
}

window.__sorvelEmit = (event, payload) => {
  for (const handler of listeners.get(event) ?? []) {
    try {
      handler(payload);
    } catch (err) {
      console.error(`event ${event} handler failed`, err);
    }
  }
};

window.__sorvelWindowMoved = () => {
  for (const handler of moveListeners) handler();
};
