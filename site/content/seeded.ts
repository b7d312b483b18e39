// Tiny twins of the engine's string hash and seeded generator, for catalogue rules that need a
// draw or a number outside the engine (record numbers, the wormhole, the voyage). They must stay
// bit-identical to the C++: both sides are checked against the same golden fixture.

/** The seed of the world's fixed drawing: the plate and its coast come out the same on every machine. */
export const WORLD_SEED = 20260912;

/** 32-bit FNV-1a over the UTF-16 code units of `text`, as an unsigned integer. */
export function hashString(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 16777619);
  }
  return h >>> 0;
}

/** Mulberry32: a generator of numbers in [0, 1) owning one unsigned 32-bit state word. */
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let e = state;
    e = Math.imul(e ^ (e >>> 15), e | 1);
    e ^= e + Math.imul(e ^ (e >>> 7), e | 61);
    return ((e ^ (e >>> 14)) >>> 0) / 4294967296;
  };
}
