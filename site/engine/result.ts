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

  // `bytes` must be a copy: module memory may move on the next call.
  constructor(bytes: Uint8Array) {
    if (bytes.byteLength < 16) throw new EngineError('result buffer too short');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const status = view.getUint32(0, true);
    const count = view.getUint32(4, true);
    const textBytes = view.getUint32(8, true);
    if (bytes.byteLength !== 16 + count * 8 + textBytes) throw new EngineError('result buffer has the wrong size');
    const numberBytes = bytes.slice(16, 16 + count * 8);
    this.numbers = new Float64Array(numberBytes.buffer, 0, count);
    this.text = decoder.decode(bytes.subarray(16 + count * 8));
    if (status !== 0) throw new EngineError(this.text);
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
