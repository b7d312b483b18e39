// Types of the generated module loader; copied beside it by the engine's build.
type ResultPointer = number;
type Export = (request: number, length: number) => ResultPointer;

export interface EngineModule {
  HEAPU8: Uint8Array;
  _malloc(size: number): number;
  _free(pointer: number): void;
  _ostmere_version(): number;
  _ostmere_release(result: ResultPointer): void;
  _ostmere_random: Export;
  _ostmere_hash: Export;
  _ostmere_format: Export;
  _ostmere_builder: Export;
  _ostmere_glyph: Export;
  _ostmere_terrain: Export;
  _ostmere_coast: Export;
  _ostmere_geography: Export;
  _ostmere_sample: Export;
  _ostmere_plate: Export;
  _ostmere_plate_hatch: Export;
  _ostmere_plate_marks: Export;
  _ostmere_wanderer: Export;
  _ostmere_furniture: Export;
  _ostmere_artifact: Export;
  _ostmere_pair: Export;
  _ostmere_overlays: Export;
  _ostmere_tome: Export;
  _ostmere_cursors: Export;
  _ostmere_cards: Export;
  _ostmere_place: Export;
  _ostmere_inner_vignette: Export;
  _ostmere_inner_figure: Export;
  _ostmere_inner_lands: Export;
  _ostmere_inner_locations: Export;
  _ostmere_realm_scene: Export;
  _ostmere_realm_figure: Export;
  _ostmere_sky: Export;
  _ostmere_sky_glyphs: Export;
}

export interface EngineModuleOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
}

export default function createOstmereEngine(options?: EngineModuleOptions): Promise<EngineModule>;
