// Request shaping for the back end: the preview's one-in-flight frame requests and
// the thumbnail cache with its limit on concurrent renders.

/**
 * Keeps at most one request outstanding and one waiting; a newer request replaces
 * the waiting one. A waiting repeat of the frame just sent is dropped unless it was
 * forced (the project changed or the surface was resized since that frame went out).
 */
export class LatestFrame {
  private inFlight = false;
  private queued: number | null = null;
  private queuedForce = false;

  constructor(private readonly send: (frame: number) => Promise<unknown>) {}

  request(frame: number, force = false): void {
    if (this.inFlight) {
      this.queued = frame;
      this.queuedForce = this.queuedForce || force;
      return;
    }
    this.inFlight = true;
    void this.send(frame)
      .catch(() => undefined)
      .finally(() => {
        this.inFlight = false;
        const next = this.queued;
        const nextForce = this.queuedForce;
        this.queued = null;
        this.queuedForce = false;
        if (next !== null && (next !== frame || nextForce)) this.request(next, nextForce);
      });
  }
}

/**
 * Results by key, each produced at most once while in flight and kept after
 * success; failures give null and are not kept. At most `limit` producers run at
 * once; the others wait their turn in arrival order.
 */
export class OnceCache<T> {
  private readonly finished = new Map<string, T>();
  private readonly pending = new Map<string, Promise<T | null>>();
  private running = 0;
  private readonly waiters: Array<() => void> = [];

  constructor(
    private readonly limit: number,
    private readonly onError: (key: string, err: unknown) => void = () => undefined,
  ) {}

  get(key: string, produce: () => Promise<T>): Promise<T | null> {
    if (this.finished.has(key)) return Promise.resolve(this.finished.get(key) as T);
    const shared = this.pending.get(key);
    if (shared) return shared;
    const request = (async () => {
      await this.takeSlot();
      try {
        const value = await produce();
        this.finished.set(key, value);
        return value;
      } catch (err) {
        this.onError(key, err);
        return null;
      } finally {
        this.giveSlot();
        this.pending.delete(key);
      }
    })();
    this.pending.set(key, request);
    return request;
  }

  clear(): void {
    this.finished.clear();
    this.pending.clear();
  }

  private async takeSlot(): Promise<void> {
    if (this.running < this.limit) {
      this.running++;
      return;
    }
    await new Promise<void>((resolve) => this.waiters.push(resolve));
  }

  private giveSlot(): void {
    const next = this.waiters.shift();
    if (next) next(); // the slot passes straight to the first waiter
    else this.running--;
  }
}
