// The little state a walkable view draws from (moving, facing, what is near): its frame loop offers a patch
// every frame, and the view draws again only when some field actually changed.
import { useRef, useState } from 'preact/hooks';

export function useReported<T extends object>(initial: T): [T, (patch: Partial<T>) => void, { current: T }] {
  const [value, setValue] = useState<T>(initial);
  const ref = useRef(value);
  const report = useRef((patch: Partial<T>) => {
    const cur = ref.current;
    let changed = false;
    // Offered every frame and almost always unchanged: compare in place, copy only on a change.
    for (const k in patch) if (cur[k] !== patch[k]) changed = true;
    if (!changed) return;
    const next = { ...cur, ...patch };
    ref.current = next;
    setValue(next);
  }).current;
  return [value, report, ref];
}
