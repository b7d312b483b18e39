// The sizes of the world's two sheets in drawing units, the site's one copy of the engine's own
// (plateWidth and plateHeight in engine/include/ostmere/terrain.hpp, skyWidth and skyHeight in sky.hpp).

/** The atlas plate; the Inner Lands are drawn on a sheet of the same size, mirrored. */
export const PLATE_WIDTH = 5888;
export const PLATE_HEIGHT = 3840;

/** The sky above the plate. */
export const SKY_WIDTH = 8192;
export const SKY_HEIGHT = 5120;
