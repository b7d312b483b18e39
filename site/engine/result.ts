// Decodes the engine's one result shape: a header, a run of doubles and one UTF-8 text.
// Values are read in the order the engine wrote them; a text is its start and length in the text.
import type { Point, Stroke } from './types';

const decoder = new TextDecoder();

export class EngineError extends Error {
  constructor(message: string) {
    super(`[engine] ${message}`);
    this.name = 'EngineError';
  }
}

export class ResultReader {
  private readonly numbers: Float64Array;
  private readonly text: string;
  private next = 0;

  // Reads the result where it lies (for instance in module memory) and keeps copies only, so the
  // memory may be released as soon as the constructor returns.
  constructor(buffer: ArrayBufferLike, offset = 0, available = buffer.byteLength - offset) {
    if (available < 16) throw new EngineError('result buffer too short');
    const view = new DataView(buffer, offset, 16);
    const status = view.getUint32(0, true);
    const count = view.getUint32(4, true);
    const textBytes = view.getUint32(8, true);
    const numbersAt = view.getUint32(12, true);
    if (numbersAt < 16 + textBytes || numbersAt % 8 !== 0 || numbersAt + count * 8 > available) {
      throw new EngineError('result buffer has the wrong size');
    }
    this.text = decoder.decode(new Uint8Array(buffer, offset + 16, textBytes));
    const start = offset + numbersAt;
    this.numbers =
      start % 8 === 0
        ? new Float64Array(buffer, start, count).slice()
        : new Float64Array(new Uint8Array(buffer, start, count * 8).slice().buffer);
    if (status !== 0) throw new EngineError(this.text);
  }

  // The whole size of the result that starts at `offset`, read from its header.
  static sizeAt(buffer: ArrayBufferLike, offset: number): number {
    const view = new DataView(buffer, offset, 16);
    return view.getUint32(12, true) + view.getUint32(4, true) * 8;
  }

  get done(): boolean {
    return this.next >= this.numbers.length;
  }

  number(): number {
    if (this.next >= this.numbers.length) throw new EngineError('result read past its end');
    return this.numbers[this.next++];
  }

  flag(): boolean {
    return this.number() !== 0;
  }

  string(): string {
    const start = this.number();
    const length = this.number();
    return this.text.slice(start, start + length);
  }

  strings(): string[] {
    const n = this.number();
    const out = new Array<string>(n);
    for (let i = 0; i < n; i++) out[i] = this.string();
    return out;
  }

  numberList(): number[] {
    const n = this.number();
    const out = new Array<number>(n);
    for (let i = 0; i < n; i++) out[i] = this.number();
    return out;
  }

  points(): Point[] {
    const n = this.number();
    const out = new Array<Point>(n);
    for (let i = 0; i < n; i++) out[i] = { x: this.number(), y: this.number() };
    return out;
  }

  stroke(): Stroke {
    const flags = this.number();
    const w = this.number();
    const o = this.number();
    const stroke: Stroke = { d: this.string(), w, o };
    if (flags & 1) stroke.fill = true;
    if (flags & 2) stroke.occlude = true;
    if (flags & 4) stroke.colour = this.string();
    return stroke;
  }

  strokes(): Stroke[] {
    const n = this.number();
    const out = new Array<Stroke>(n);
    for (let i = 0; i < n; i++) out[i] = this.stroke();
    return out;
  }
}
