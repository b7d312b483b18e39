// A plate scene on its way from the worker to the page. Nearly all of a detailed scene is path text; sent as
// strings it is copied twice and rebuilt on the page thread in one long message. Here the path text of every
// bucket goes into one UTF-8 buffer with a table of where each ends, both handed over (transferred, not
// copied), and the rest of the scene (keys, widths, tile boxes) stays a small structured clone.
import type { PathBucket, PlateScene } from '../engine';

export interface PackedScene {
  /** The scene with every bucket's path text emptied. */
  scene: PlateScene;
  /** The path text of every bucket in `eachBucketList` order, as UTF-8. */
  text: ArrayBuffer;
  /** Where each bucket's text ends, in characters of the decoded text. */
  ends: Uint32Array;
}

/** Every bucket list of a scene, in one fixed order that packing and unpacking share. */
function eachBucketList(scene: PlateScene, visit: (list: readonly PathBucket[]) => void): void {
  const tiles = (list: readonly { buckets: readonly PathBucket[] }[]) => list.forEach((t) => visit(t.buckets));
  visit(scene.land.shore);
  visit(scene.land.sea);
  visit(scene.far);
  visit(scene.mid);
  tiles(scene.midTiles);
  tiles(scene.nearTiles);
  tiles(scene.microTiles);
  const d = scene.detail;
  if (d) {
    visit(d.mid);
    tiles(d.midTiles);
    tiles(d.nearTiles);
    tiles(d.microTiles);
  }
}

/**
 * Takes the path text out of a scene (which it empties: the worker hands the scene over and keeps nothing).
 * Returns the packed scene and the buffers to transfer with it.
 */
export function packScene(scene: PlateScene): { packed: PackedScene; transfer: ArrayBuffer[] } {
  const parts: string[] = [];
  // Each bucket once, even where the generator shares one bucket between two lists.
  const seen = new Set<PathBucket>();
  eachBucketList(scene, (list) => {
    for (const b of list) {
      if (seen.has(b)) continue;
      seen.add(b);
      parts.push(b.d);
    }
  });
  const ends = new Uint32Array(parts.length);
  let at = 0;
  parts.forEach((p, i) => { ends[i] = at += p.length; });
  const bytes = new TextEncoder().encode(parts.join(''));
  const text = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength
    ? (bytes.buffer as ArrayBuffer)
    : (bytes.slice().buffer as ArrayBuffer);
  for (const b of seen) b.d = '';
  return { packed: { scene, text, ends }, transfer: [text, ends.buffer as ArrayBuffer] };
}

/** Puts the path text back into a packed scene; returns the scene, whole again. */
export function unpackScene({ scene, text, ends }: PackedScene): PlateScene {
  const all = new TextDecoder().decode(text);
  const seen = new Set<PathBucket>();
  let i = 0;
  eachBucketList(scene, (list) => {
    for (const b of list) {
      if (seen.has(b)) continue;
      seen.add(b);
      if (i >= ends.length) throw new Error('the packed plate has less path text than buckets');
      b.d = all.slice(i === 0 ? 0 : ends[i - 1], ends[i]);
      i++;
    }
  });
  if (i !== ends.length || (ends.length > 0 && ends[ends.length - 1] !== all.length)) {
    throw new Error('the packed plate does not match its path text');
  }
  return scene;
}
