// The page's only way to the back end. One interface, two transports: the desktop
// host (WebKit script message handler with reply, events pushed by evaluating
// script) and the fake back end that lets the page run in a plain browser.
//
// The desktop host's side of the contract:
// - commands: window.webkit.messageHandlers.sorvel.postMessage(text), where text is
//   the JSON object {"cmd": name, "args": {...}}; the reply is the result as JSON
//   text, a failure is the error text (the promise rejects); a command with a
//   file's bytes posts [text, Base64 text…] (see encodeMessage), and bytes
//   come back as {"base64": text};
// - the save-file dialog is the command "plugin:dialog|save" with the arguments
//   {title, defaultPath, filters: [{name, extensions}]}, answering the path or null;
// - events: the host evaluates window.__sorvelEmit(name, payload) and, when the
//   window moves, window.__sorvelWindowMoved().
import { EventHub, HANDLER_NAME, errorText, webkitTransport } from "./bridge-core";
import type { EventHandler, SaveDialogOptions, Transport } from "./bridge-core";

export { decodeBytes, errorText } from "./bridge-core";
export type { SaveDialogOptions, Transport } from "./bridge-core";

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

const events = new EventHub();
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
  events.on(event, handler);
}

export function onWindowMoved(handler: () => void): void {
  moveListeners.push(handler);
}

window.__sorvelEmit = (event, payload) => events.emit(event, payload);

window.__sorvelWindowMoved = () => {
  for (const handler of moveListeners) handler();
};
