// The Inner Lands: the map of phase "inner", and the preparation of its drawings ahead of a crossing.
export { InnerMap, InnerScene } from './InnerMap';
export type { InnerMapProps } from './InnerMap';
export { prepareInnerAhead } from './inner-client';
