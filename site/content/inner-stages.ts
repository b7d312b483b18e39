// The inner stage table: for every inner location, the kinds its vignette is built from (ground,
// horizon, distant shapes, foreground, atmosphere, landmark) and the field-note line the journal
// shows once the location has been crossed into.
import stageData from '../../world/data/inner-stages.json';

export interface InnerStage {
  id: string;
  ground: string;
  horizon: string;
  distant: string;
  foreground: string;
  atmosphere: string;
  landmark: string;
  /** A short field note, shown under a crossed portal's row in the journal. */
  record: string;
}

export const innerStages: readonly InnerStage[] = Object.freeze(
  (stageData.innerStages as InnerStage[]).map((row) => Object.freeze({ ...row })),
);

const byId = new Map(innerStages.map((s) => [s.id, s]));

export function innerStageById(id: string): InnerStage | undefined {
  return byId.get(id);
}

/** The journal's "Ways through" line for an inner location, when its stage has one. */
export function innerStageRecord(id: string): string | undefined {
  return byId.get(id)?.record || undefined;
}
