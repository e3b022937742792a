// A line of JSON for each top-level test: its name and whether it passed,
// failed or was skipped (run.mjs lays them out as one table of the engines).
export default async function* results(source) {
  for await (const event of source) {
    if ((event.type !== 'test:pass' && event.type !== 'test:fail') || event.data.nesting !== 0) continue;
    const result = event.type === 'test:fail' ? 'fail' : event.data.skip ? 'skip' : 'pass';
    yield JSON.stringify({ name: event.data.name, result, seconds: (event.data.details.duration_ms || 0) / 1000 }) + '\n';
  }
}
