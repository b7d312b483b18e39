// The stroke digest the native tool, the fixture script and the WebAssembly tests all hash: each stroke's d,
// the IEEE bits of its width and opacity, and its two flags, in drawing order.
import { createHash } from 'node:crypto';

export interface HashedStroke {
  d: string;
  w: number;
  o: number;
  fill?: boolean;
  occlude?: boolean;
}

export function strokeDigest(strokes: readonly HashedStroke[]): string {
  const view = new DataView(new ArrayBuffer(8));
  const bits = (v: number) => {
    view.setFloat64(0, v, true);
    return view.getBigUint64(0, true).toString(16).padStart(16, '0');
  };
  const hash = createHash('sha256');
  for (const s of strokes) hash.update(`${s.d}\n${bits(s.w)} ${bits(s.o)} ${s.fill ? 1 : 0}${s.occlude ? 1 : 0}\n`);
  return hash.digest('hex');
}
