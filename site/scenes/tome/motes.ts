// The pale motes drifting over the tome's dark ground: how many, where they start, how they move and how
// bright each is. The one drawing in the world that is not seeded: it is decoration and differs per visit.

export interface Mote {
  x: number;
  y: number;
  z: number;
  r: number;
  drift: number;
  phase: number;
}

export const moteCap = 260;
export const pixelRatioCap = 2;

/** One mote per 7200 square CSS pixels, never more than the cap. */
export function moteCount(width: number, height: number): number {
  if (!(width > 0 && height > 0)) return 0;
  return Math.round(Math.min(moteCap, (width * height) / 7200));
}

/** The canvas's backing size: never more than twice its CSS size. */
export function backingSize(cssWidth: number, cssHeight: number, devicePixelRatio: number) {
  const ratio = Math.min(pixelRatioCap, devicePixelRatio > 0 ? devicePixelRatio : 1);
  return { ratio, width: Math.floor(cssWidth * ratio), height: Math.floor(cssHeight * ratio) };
}

/** A fresh set; `random` is the page's ordinary source, drawn z, x, y, sign, phase for each mote. */
export function makeMotes(width: number, height: number, random: () => number = Math.random): Mote[] {
  const motes: Mote[] = [];
  for (let i = moteCount(width, height); i > 0; i--) {
    const z = random();
    const x = random() * width;
    const y = random() * height;
    const sign = random() < 0.5 ? -1 : 1;
    const phase = random() * Math.PI * 2;
    motes.push({ x, y, z, r: 0.3 + 1.15 * z, drift: sign * (0.09 + 0.2 * z), phase });
  }
  return motes;
}

/** Moves a mote one frame along its drift, wrapping just beyond either side. */
export function driftMote(mote: Mote, width: number): void {
  mote.x += 0.16 * mote.drift;
  if (mote.x < -4) mote.x = width + 4;
  else if (mote.x > width + 4) mote.x = -4;
}

/** The motes' clock and the frames since they were placed. */
export interface MotesTime {
  clock: number;
  frame: number;
}

/**
 * One animation frame: every frame advances the clock and the drift (standing still, neither moves), and
 * says whether this frame is to be painted: every `stride`-th, or only the first when the motes stand still.
 */
export function stepMotes(motes: Mote[], width: number, time: MotesTime, stride: number, still: boolean): boolean {
  if (!still) {
    time.clock += 0.006;
    for (const mote of motes) driftMote(mote, width);
  } else if (time.frame > 0) return false;
  return time.frame++ % stride === 0;
}

export function moteFill(mote: Mote, clock: number): string {
  const opacity = (0.16 + 0.42 * mote.z) * (0.62 + 0.38 * Math.sin(clock + mote.phase));
  return `rgba(241,235,221,${opacity.toFixed(3)})`;
}
