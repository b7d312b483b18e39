// Time run by hand: timers that fire when the test says so, and animation frames with the time stamps the
// test gives them.

/** Timers run by hand: `advance` fires, in time order, every step that has come due; `fireAll` fires the lot. */
export class FakeTimers {
  now = 0;
  private next = 1;
  private queue: { at: number; id: number; step: () => void }[] = [];
  set = (step: () => void, ms = 0): number => {
    const id = this.next++;
    this.queue.push({ at: this.now + ms, id, step });
    return id;
  };
  clear = (handle: unknown): void => {
    this.queue = this.queue.filter((t) => t.id !== handle);
  };
  get pending(): number {
    return this.queue.length;
  }
  advance(ms: number): void {
    const end = this.now + ms;
    for (;;) {
      const due = this.queue.filter((t) => t.at <= end).sort((a, b) => a.at - b.at || a.id - b.id)[0];
      if (!due) break;
      this.queue = this.queue.filter((t) => t !== due);
      this.now = due.at;
      due.step();
    }
    this.now = end;
  }
  /** Every timer set so far, in the order set, whatever its delay. */
  fireAll(): void {
    const all = this.queue;
    this.queue = [];
    for (const t of all) t.step();
  }
}

/** Animation frames run by hand, with their time stamps. */
export class FrameQueue {
  private queue = new Map<number, (time: number) => void>();
  private next = 1;
  request = (cb: (time: number) => void): number => {
    const id = this.next++;
    this.queue.set(id, cb);
    return id;
  };
  cancel = (id: number): void => {
    this.queue.delete(id);
  };
  get pending(): number {
    return this.queue.size;
  }
  run(time: number): void {
    const round = [...this.queue.values()];
    this.queue.clear();
    for (const cb of round) cb(time);
  }
}
