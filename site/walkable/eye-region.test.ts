import { expect, it } from 'vitest';
import { createEyeRegion, eyeRegionColour } from './eye-region';

it('tints the iris by region, reads a realm without an accent as land, and skips a repeated call', () => {
  expect(eyeRegionColour('realm')).toBe(eyeRegionColour('land'));
  expect(eyeRegionColour('realm', '#3E4658')).toBe('#3E4658');
  const set: string[] = [];
  const setEyeRegion = createEyeRegion(() => ({ style: { setProperty: (name, value) => set.push(`${name}=${value}`) } }));
  setEyeRegion('void');
  setEyeRegion('void');
  setEyeRegion('realm', '#3E4658');
  setEyeRegion('realm');
  setEyeRegion('realm');
  expect(set).toEqual(['--sv-eye-accent=#E8E0CE', '--sv-eye-accent=#3E4658', '--sv-eye-accent=#4A443C']);
});
