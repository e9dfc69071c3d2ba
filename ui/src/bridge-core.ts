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
