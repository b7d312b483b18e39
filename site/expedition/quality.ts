// Moved to ./performance/quality; kept while scenes written against this path move over.
export * from './performance/quality';
