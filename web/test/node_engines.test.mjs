// The engines check against ranges as npm writes them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { packagesRefusing } from './node_engines.mjs';

const lockOf = (range) => ({ packages: { '': {}, 'node_modules/driver': { version: '1.0.0', engines: { node: range } } } });

test('a range allows or refuses Node.js 18.20.4', () => {
  const cases = [
    ['>=18', true], ['>=20', false], ['>18.20.4', false], ['>=18.20.5', false], ['>16 <19', true],
    ['^18.0.0', true], ['^20', false], ['~18.20.0', true], ['~18.19', false], ['18.x', true], ['18', true],
    ['19.x', false], ['<18', false], ['<=18', true], ['<=18.20.3', false], ['>=14 || >=20', true],
    ['^16 || ^20', false], ['16 - 18', true], ['16 - 17', false], ['*', true], ['^0.12', false], ['>= 18', true],
  ];
  for (const [range, allowed] of cases) {
    assert.equal(packagesRefusing(lockOf(range), '18.20.4').length === 0, allowed, range);
  }
});

test('a range it cannot read is an error, not a pass', () => {
  assert.throws(() => packagesRefusing(lockOf('>=eighteen'), '18.20.4'), /not a version/);
  assert.throws(() => packagesRefusing(lockOf('>=18'), '18.x'), /whole version/);
});
