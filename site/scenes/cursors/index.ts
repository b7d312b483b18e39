// The three drawn cursors, keyed as the controller chooses them.
import type { CursorProps } from '../../expedition/scene-slots';
import type { ComponentType } from 'preact';
import { EyeCursor } from './EyeCursor';
import { GhostCursor } from './GhostCursor';
import { QuillCursor } from './QuillCursor';

export { EyeCursor, GhostCursor, QuillCursor };
export { provideCursorDrawings } from './pointer';

export const cursors: { eye: ComponentType<CursorProps>; quill: ComponentType<CursorProps>; ghost: ComponentType<CursorProps> } = {
  eye: EyeCursor,
  quill: QuillCursor,
  ghost: GhostCursor,
};
