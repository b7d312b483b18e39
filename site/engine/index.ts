// The only door to the WebAssembly engine: one loader, one call path, a typed wrapper per drawing. Code
// outside engine/ imports from here alone (the lint holds it).
export * from './engine';
export * from './result';
export type * from './types';
export * from './drawings';
export * from './plate';
export * from './place-scenes';
export * from './inner-scenes';
export * from './realm-scene';
export * from './sky';
export * from './channel';
