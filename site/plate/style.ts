// The plate's paper, inks and drawing switches, shared by every drawing laid on the plate.
import { palette } from '../content/palette';

export interface PlateStyle {
  paper: string;
  ink: string;
  accent: string;
  graphite: string;
  weight: number;
  tone: number;
  density: number;
  workings: boolean;
  annotations: boolean;
  plate: boolean;
  sea: boolean;
  /** Spacing of the land hatch; no hatch when absent. */
  landHatch?: number;
}

export const plateStyle: Readonly<PlateStyle> = Object.freeze({
  paper: palette.paper,
  ink: palette.ink,
  accent: palette.accent,
  graphite: '#6B6459',
  weight: 1,
  tone: 0.96,
  density: 1.05,
  workings: true,
  annotations: true,
  plate: true,
  sea: true,
  landHatch: 14,
});
