// One merged path element per bucket: occluders in paper, fills and strokes in ink.
import type { PathBucket } from '../engine';

export type { PathBucket } from '../engine';

export function drawBucket(bucket: PathBucket, ink: string, paper: string) {
  if (bucket.occlude) {
    return <path key={bucket.key} d={bucket.d} fill={paper} stroke="none" stroke-linecap="round" stroke-linejoin="round" />;
  }
  if (bucket.fill) {
    return <path key={bucket.key} d={bucket.d} fill={ink} fill-opacity={bucket.o} stroke="none" stroke-linecap="round" stroke-linejoin="round" />;
  }
  return (
    <path
      key={bucket.key}
      d={bucket.d}
      fill="none"
      stroke={ink}
      stroke-width={bucket.w === 0 ? undefined : bucket.w}
      stroke-opacity={bucket.o}
      stroke-linecap="round"
      stroke-linejoin="round"
    />
  );
}
