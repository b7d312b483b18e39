// The eye cursor's region: which ground the pointer is over, shown as the colour of the eye's iris through
// the root's `--sv-eye-accent` property.
import { palette } from '../content/palette';
import type { EyeRegion } from '../expedition/controller';

export type { EyeRegion } from '../expedition/controller';

const regionColours: Readonly<Record<Exclude<EyeRegion, 'realm'>, string>> = {
  void: palette.innerInk,
  sea: '#3F5C6B',
  land: '#4A443C',
  finding: '#A8541C',
};

/** The iris colour of a region; "realm" takes the accent passed with it and reads as land without one. */
export function eyeRegionColour(region: EyeRegion, accent?: string | null): string {
  if (region === 'realm') return accent || regionColours.land;
  return regionColours[region];
}

export interface EyeRegionTarget {
  style: { setProperty(name: string, value: string): void };
}

/**
 * A setter bound to one element. Scenes call it every frame the pointer moves, so it touches the style only
 * when the region or the colour actually changes.
 */
export function createEyeRegion(target: () => EyeRegionTarget | null | undefined) {
  let lastRegion: EyeRegion | undefined;
  let lastColour: string | undefined;
  return function setEyeRegion(region: EyeRegion, accent?: string | null): void {
    const colour = eyeRegionColour(region, accent);
    if (region === lastRegion && colour === lastColour) return;
    const el = target();
    if (!el) return;
    lastRegion = region;
    lastColour = colour;
    el.style.setProperty('--sv-eye-accent', colour);
  };
}

/** The one setter of the page, on the document's root element. */
export const setEyeRegion = createEyeRegion(() => (typeof document === 'undefined' ? null : document.documentElement));
