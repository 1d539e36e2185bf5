// Checks that every package pinned in web/package-lock.json allows the given
// Node.js version in its `engines` field (Debian 12 ships 18.x), so the
// browser test keeps running on the distribution's own Node.js.
//   node web/test/node_engines.mjs [VERSION]      (default 18.20.4)
// Exits 1 naming each package whose range leaves the version out, 2 on a
// range it cannot read. Reads ranges of comparators (>=, >, <=, <, =, ^, ~,
// x-ranges such as 18.x, hyphen ranges) joined by ||.
import { readFileSync } from 'node:fs';

const parse = (text) => {
  const match = /^v?(\d+|[xX*])(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?$/.exec(text);
  if (!match) throw new Error(`not a version: '${text}'`);
  // A missing or wild part is null: the version is partial from there on.
  const parts = match.slice(1).map((part) => (part === undefined || /[xX*]/.test(part) ? null : Number(part)));
  const wild = parts.indexOf(null);
  return wild < 0 ? parts : parts.map((part, i) => (i < wild ? part : null));
};

const compare = (a, b) => {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] - b[i];
  return 0;
};

const filled = (parts) => parts.map((part) => part ?? 0);
// The first version past a partial one: 18.x -> 19.0.0, 18.2.x -> 18.3.0.
const pastPartial = (parts) => {
  const known = parts.filter((part) => part !== null).length;
  if (known === 0) return [Infinity, 0, 0];
  const next = filled(parts);
  next[known - 1] += 1;
  for (let i = known; i < 3; i++) next[i] = 0;
  return next;
};

// One comparator as [low, lowIncluded, high, highIncluded] bounds.
function bounds(comparator) {
  const [, op, text] = /^(>=|<=|>|<|=|\^|~)?(.*)$/.exec(comparator);
  const v = parse(text);
  const partial = v.includes(null);
  switch (op || '=') {
    case '>=': return [filled(v), true, null];
    case '>': return partial ? [pastPartial(v), true, null] : [v, false, null];
    case '<': return [null, false, filled(v), false];
    case '<=': return partial ? [null, false, pastPartial(v), false] : [null, false, v, true];
    case '=': return partial ? [filled(v), true, pastPartial(v), false] : [v, true, v, true];
    case '~': return [filled(v), true, pastPartial(v[1] === null ? v : [v[0], v[1], null]), false];
    case '^': {
      const lead = v.findIndex((part) => part !== 0);
      const upTo = lead < 0 || v[lead] === null ? v : v.map((part, i) => (i <= lead ? part : null));
      return [filled(v), true, pastPartial(upTo), false];
    }
  }
}

function allows(range, version) {
  return range.split('||').some((alternative) => {
    let text = alternative.trim().replace(/\s+-\s+/, ' - ');
    const hyphen = /^(\S+) - (\S+)$/.exec(text);
    if (hyphen) text = `>=${hyphen[1]} <=${hyphen[2]}`;
    const comparators = text.replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/).filter(Boolean);
    if (comparators.length === 0) return true;
    return comparators.every((comparator) => {
      const [low, lowIn, high, highIn] = bounds(comparator);
      if (low && (lowIn ? compare(version, low) < 0 : compare(version, low) <= 0)) return false;
      if (high && (highIn ? compare(version, high) > 0 : compare(version, high) >= 0)) return false;
      return true;
    });
  });
}

export function packagesRefusing(lock, versionText) {
  const version = parse(versionText);
  if (version.includes(null)) throw new Error(`give a whole version, not '${versionText}'`);
  return Object.entries(lock.packages || {})
    .filter(([path, entry]) => path && entry.engines?.node && !allows(entry.engines.node, version))
    .map(([path, entry]) => `${path.replace(/^node_modules\//, '')} ${entry.version} needs node ${entry.engines.node}`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const version = process.argv[2] || '18.20.4';
  const lockPath = new URL('../package-lock.json', import.meta.url);
  try {
    const refusing = packagesRefusing(JSON.parse(readFileSync(lockPath, 'utf8')), version);
    if (refusing.length) {
      console.error(`node_engines: not for Node.js ${version}:\n  ${refusing.join('\n  ')}`);
      process.exit(1);
    }
    console.log(`node_engines: every pinned package allows Node.js ${version}`);
  } catch (error) {
    console.error(`node_engines: ${lockPath.pathname}: ${error.message}`);
    process.exit(2);
  }
}
