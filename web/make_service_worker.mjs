// Writes SITE/sw.js: the page's service worker (service_worker.js) with the
// build's files and their SHA-256 hashes on top, and the build's hash made
// from them. Run after every build of the page (web/CMakeLists.txt).
//   node web/make_service_worker.mjs SITE
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function makeServiceWorker(site) {
  const files = {};
  for (const entry of readdirSync(site, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const name = entry.name;
    if (!entry.isFile() || name === 'sw.js' || name.startsWith('.')) continue;
    files[name] = createHash('sha256').update(readFileSync(join(site, name))).digest('hex');
  }
  const hash = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const worker = readFileSync(new URL('./service_worker.js', import.meta.url), 'utf8');
  const text = `'use strict';\nconst build = ${JSON.stringify({ hash, files }, null, 1)};\n` + worker;
  writeFileSync(join(site, 'sw.js.new'), text);
  renameSync(join(site, 'sw.js.new'), join(site, 'sw.js'));
  return hash;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (!process.argv[2]) {
    console.error('usage: node web/make_service_worker.mjs SITE');
    process.exit(2);
  }
  makeServiceWorker(process.argv[2]);
}
