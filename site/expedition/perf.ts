// Moved to ./performance/perf; kept while scenes written against this path move over.
export * from './performance/perf';
