// The tome screen of the dark phases.
export { TomeScreen } from './TomeScreen';
export { provideTomeDrawing, TomeCover } from './TomeCover';
export { MotesCanvas } from './MotesCanvas';
