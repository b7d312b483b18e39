// The only door to the WebAssembly engine: typed calls, one loader.
export { Engine, ENGINE_VERSION, engine, loadEngine } from './engine';
export type { LoadOptions } from './engine';
export { EngineError, ResultReader } from './result';
export type * from './types';
export { placeScene } from './place-scenes';
export type { PlaceDrawingRequest, PlaceFigure, PlaceReaderForm, PlaceScene, PlaceSceneRequest } from './place-scenes';
export { innerFigure, innerLandsDrawing, innerLocationLayer, innerVignette } from './inner-scenes';
export type * from './inner-scenes';
export { realmFigureDrawing, realmSceneDrawing } from './realm-scene';
export type {
  RealmFigureDrawing,
  RealmFigureRequest,
  RealmSceneDrawing,
  RealmSceneEnvironment,
  RealmSceneRequest,
} from './realm-scene';
export { readSky, skyScene, skySceneWith, SKY_HEIGHT, SKY_WIDTH } from './sky';
export type { SkyDetail, SkyMark, SkyOptions, SkyScene } from './sky';
