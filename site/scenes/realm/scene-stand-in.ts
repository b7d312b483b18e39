// Temporary: a few strokes per layer and figure group in the shape the engine's realm scenery will have,
// so the interior can be built before that scenery exists. Removed once it does.
import type { Engine } from '../../engine/engine';
import type { DrawnPath } from '../../engine/drawings';
import type { Point } from '../../engine/types';
import { hashString, seededRandom } from '../../content/seeded';

export interface RealmSceneDrawing { back: DrawnPath[]; far: DrawnPath[]; floor: DrawnPath[]; near: DrawnPath[]; front: DrawnPath[] }
export interface RealmFigureDrawing { body: DrawnPath[]; limbs: DrawnPath[]; head: DrawnPath[]; detail: DrawnPath[]; hand?: Point; height?: number }

const line = (d: string, w: number, o = 0.9): DrawnPath => ({ d, w, o, fill: false, occlude: false });

export function realmSceneDrawing(_engine: Engine, { slug, environment, weight: factor = 1 }: { slug: string; environment?: { interiorWeight: number }; weight?: number }): RealmSceneDrawing {
  const weight = (environment?.interiorWeight ?? 2.1) * factor;
  const r = seededRandom(hashString(`interior-${slug}`));
  const ground = (y: number, w: number) => {
    let d = `M -100 ${y}`;
    for (let x = -100; x <= 1700; x += 110) d += ` L ${x} ${(y + (r() - 0.5) * 24).toFixed(1)}`;
    return line(d, w * weight, 0.6);
  };
  const hills = Array.from({ length: 6 }, (_, i) => {
    const x = 120 + i * 260 + r() * 80;
    return `M ${x - 90} 480 Q ${x} ${330 - r() * 80} ${x + 90} 480`;
  }).join(' ');
  return {
    back: [line(hills, 0.6 * weight, 0.35)],
    far: [ground(500, 0.5)],
    floor: [ground(640, 0.7), line(`M 900 760 L 900 520 L 1000 520 L 1000 760`, weight * 1.2)],
    near: [ground(800, 1)],
    front: [line('M 20 900 Q 60 400 140 0 M 1580 900 Q 1530 500 1470 0', weight * 1.4, 0.8)],
  };
}

export function realmFigureDrawing(_engine: Engine, { key, weight = 1, height = 60 }: { form: string; key: string; weight?: number; height?: number }): RealmFigureDrawing {
  const h = height;
  const j = seededRandom(hashString(key))() * 4;
  return {
    body: [line(`M 0 0 L ${(j - 2).toFixed(1)} ${(-0.7 * h).toFixed(1)}`, weight * 1.1)],
    limbs: [line(`M -${(0.18 * h).toFixed(1)} ${(-0.4 * h).toFixed(1)} L 0 ${(-0.62 * h).toFixed(1)} L ${(0.2 * h).toFixed(1)} ${(-0.42 * h).toFixed(1)}`, weight * 0.8)],
    head: [line(`M 0 ${(-0.76 * h).toFixed(1)} m -${(0.1 * h).toFixed(1)} 0 a ${(0.1 * h).toFixed(1)} ${(0.1 * h).toFixed(1)} 0 1 0 ${(0.2 * h).toFixed(1)} 0 a ${(0.1 * h).toFixed(1)} ${(0.1 * h).toFixed(1)} 0 1 0 -${(0.2 * h).toFixed(1)} 0`, weight)],
    detail: [],
    height: h,
  };
}
