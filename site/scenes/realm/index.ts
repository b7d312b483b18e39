// The realm interior scene and its head start.
export { RealmInterior, RealmInteriorView } from './RealmInterior';
export { prepareRealm, prepareRealmsAhead } from './realm-client';
