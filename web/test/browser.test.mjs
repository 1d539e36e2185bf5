// The browser build in headless chromium, played by touch events alone: the
// page serves from this machine only, the first level is won through its zoom
// slider and fire button, the save survives a reload, a damaged save is kept
// aside, and a browser without WebGL2 is told so.
//   SNIPER_WEB_SITE=build-web/game/site node --test web/test/
// Chromium is found on PATH or at SNIPER_CHROMIUM.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import { decodePng } from './png.mjs';

const site = resolve(process.env.SNIPER_WEB_SITE || new URL('../../build-web/game/site', import.meta.url).pathname);
// Every awaited picture is kept here, to be looked at.
const artefacts = resolve(site, '..', 'test_artefacts');
mkdirSync(artefacts, { recursive: true });
const saveKey = '/persist/com.vuskel.sniper/com.vuskel.sniperdataFile.txt';
const preferencesKey = '/persist/com.vuskel.sniper/preferences.json';

function findChromium() {
  if (process.env.SNIPER_CHROMIUM) return process.env.SNIPER_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set SNIPER_CHROMIUM)');
}

let server, origin, browser;
const foreignRequests = [];

before(async () => {
  server = await serve(site, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A phone-like browser of 1280x720 with touch, with storage of its own.
function newContext() {
  return browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
}

// A page (in a browser of its own, unless `context` is given); remembers
// every request that leaves the page's origin.
async function openPage(initScript, context) {
  context ??= await newContext();
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('data:')) foreignRequests.push(url);
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  page.cdp = await context.newCDPSession(page);
  return page;
}

async function startGame(page, address = '/?level=0') {
  await page.goto(origin + address);
  await page.waitForFunction(() => document.documentElement.dataset.sniperState, null, { timeout: 90000 });
  assert.equal(await page.evaluate(() => document.documentElement.dataset.sniperState), 'running', page.errors.join('\n'));
}

async function touch(page, type, x, y) {
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await page.waitForTimeout(80);
  await touch(page, 'touchEnd', x, y);
}

async function picture(page) {
  const png = await page.screenshot();
  page.lastPng = png;
  return decodePng(png);
}

const near = (pixel, colour, tolerance = 40) => pixel.every((value, i) => Math.abs(value - colour[i]) <= tolerance);
const orange = [240, 168, 40];
const fireRed = [196, 36, 26];
const white = [255, 255, 255];

// Waits until `check` holds on a screenshot (the game draws at its own pace).
async function waitForPicture(page, what, check, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await picture(page);
    if (check(shot)) {
      writeFileSync(join(artefacts, what.replaceAll(' ', '_') + '.png'), page.lastPng);
      return shot;
    }
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}`);
    await page.waitForTimeout(250);
  }
}

// The first level by touch: START on its objective panel, the zoom slider
// to 2X, then a tap of the fire button (it fires on release). The smuggler
// stands under the cross hair, so no look around is needed.
async function winFirstLevel(page) {
  const before = await page.evaluate(() => window.sniperResults.length);
  await waitForPicture(page, 'the objective panel', (p) => near(p.at(240, 500), orange));
  await tap(page, 240, 513);
  await waitForPicture(page, 'the zoom slider', (p) => near(p.at(1200, 573), white, 10));
  await tap(page, 1200, 420);
  await waitForPicture(page, 'the fire button', (p) => near(p.at(1010, 540), fireRed));
  await tap(page, 1060, 587);
  await page.waitForFunction((n) => window.sniperResults.length > n, before, { timeout: 90000 });
  const result = await page.evaluate(() => window.sniperResults.at(-1));
  // The complete panel, once the card over it has closed: its row of four buttons.
  await waitForPicture(page, 'the complete panel', (p) => [120, 400, 680, 960].every((x) => near(p.at(x, 510), orange)));
  return result;
}

// The data folder as the browser stores it: path -> text.
async function storedFiles(page) {
  await page.waitForFunction(() => {
    const s = Module.sniperStorage;
    return s.writes > 0 && !s.syncing && !s.scheduled;
  }, null, { timeout: 30000 });
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const files = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          done(files);
          return;
        }
        if (at.value.contents) files[at.key] = new TextDecoder().decode(at.value.contents);
        at.continue();
      };
    };
  }));
}

describe('the browser build', () => {
  test('wins the first level by touch and keeps the save across a reload', async () => {
    const page = await openPage();
    await startGame(page);
    const first = await winFirstLevel(page);
    assert.equal(first.result, 'complete');
    assert.equal(first.kills, 1);
    assert.equal(first.saved, true);
    assert.equal(first.levelsUnlocked, 2);
    const coins = first.coins;
    assert.ok(coins > 0);

    const stored = await storedFiles(page);
    assert.equal(JSON.parse(stored[preferencesKey]).coins.value, coins, stored[preferencesKey]);
    assert.equal(JSON.parse(stored[saveKey]).totalLevelsUnlocked, 2, stored[saveKey]);
    assert.match(stored['/persist/com.vuskel.sniper/analytics.jsonl'] ?? '', /\S/, Object.keys(stored).join(', '));

    // What a reload finds: the coins and the unlock of the first win, to
    // which a second win adds.
    await page.reload();
    await startGame(page);
    const second = await winFirstLevel(page);
    assert.equal(second.result, 'complete');
    assert.equal(second.coins, coins + first.reward);
    assert.equal(second.levelsUnlocked, 2);

    // MENU, then PLAY: the store shows the selected gun on its stand.
    await tap(page, 400, 513);
    await waitForPicture(page, 'the main menu', (p) => near(p.at(640, 320), orange));
    await tap(page, 640, 320);
    const stand = [33, 41, 54];
    await waitForPicture(page, 'the store with its gun', (p) => {
      let gun = 0;
      for (let y = 220; y < 440; y += 4) for (let x = 60; x < 690; x += 4) gun += near(p.at(x, y), stand, 30) ? 0 : 1;
      return near(p.at(60, 500), stand, 10) && gun > 150;
    });
    assert.deepEqual(page.errors, []);
  });

  test('keeps a damaged save aside and starts afresh', async () => {
    const page = await openPage();
    await startGame(page);
    const fresh = (await storedFiles(page))[saveKey];
    assert.ok(fresh);
    await page.evaluate((key) => new Promise((done, fail) => {
      const open = indexedDB.open('/persist');
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction('FILE_DATA', 'readwrite');
        tx.objectStore('FILE_DATA').put(
            { timestamp: new Date(), mode: 0o100600, contents: new TextEncoder().encode('{"totalLevelsUnlocked": 2, "gunsMod') }, key);
        tx.oncomplete = () => { db.close(); done(); };
        tx.onerror = () => fail(tx.error);
      };
    }), saveKey);

    await page.reload();
    await startGame(page);
    await waitForPicture(page, 'the objective panel', (p) => near(p.at(240, 500), orange));
    const stored = await storedFiles(page);
    const aside = Object.keys(stored).filter((key) => key.startsWith(saveKey + '.corrupt-'));
    assert.equal(aside.length, 1, Object.keys(stored).join(', '));
    assert.equal(stored[aside[0]], '{"totalLevelsUnlocked": 2, "gunsMod');
    assert.equal(stored[saveKey], fresh);
    assert.deepEqual(page.errors, []);
  });

  test('keeps the folder in one tab: a second offers to take over, reads it afresh, and the first stops saving', async () => {
    const context = await newContext();
    const first = await openPage(null, context);
    await startGame(first);
    const won = await winFirstLevel(first);
    assert.equal(won.saved, true);
    await storedFiles(first);

    const second = await openPage(null, context);
    await second.goto(origin + '/?level=0');
    await second.waitForFunction(() => document.documentElement.dataset.sniperState === 'other-tab', null, { timeout: 30000 });
    assert.match(await second.textContent('#message-text'), /open in another tab/);
    await waitForPicture(second, 'the offer to take over', (p) => near(p.at(640, 400), [0, 0, 0], 10));
    // Pressed from the page: the game it starts keeps the page busy past a click's wait.
    await second.evaluate(() => document.getElementById('message-action').click());
    await second.waitForFunction(() => document.documentElement.dataset.sniperState === 'running', null, { timeout: 90000 });
    await first.waitForFunction(() => document.documentElement.dataset.sniperState === 'taken-over', null, { timeout: 30000 });
    assert.ok(await first.isVisible('#message-action'), 'the first tab offers to play there again');

    // The second tab read what the first had won, and adds to it.
    const again = await winFirstLevel(second);
    assert.equal(again.coins, won.coins + again.reward);
    // The first tab, taken over, writes nothing more, even when its game writes.
    await first.evaluate(() => FS.writeFile('/persist/com.vuskel.sniper/preferences.json', '{}'));
    await first.waitForTimeout(500);
    const stored = await storedFiles(second);
    assert.equal(JSON.parse(stored[preferencesKey]).coins.value, again.coins, stored[preferencesKey]);
    assert.equal(JSON.parse(stored[saveKey]).totalLevelsUnlocked, 2);
    assert.match(stored['/persist/com.vuskel.sniper/analytics.jsonl'] ?? '', /\S/, 'the analytics file is kept');
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
    await context.close();
  });

  test('reports a store that went away as a failed save, to the game and to the player', async () => {
    const page = await openPage();
    await startGame(page);
    await storedFiles(page);
    // As when the site's data is cleared: the browser closes the store's connection.
    await page.evaluate(() => IDBFS.dbs['/persist'].close());
    const result = await winFirstLevel(page);
    assert.equal(result.result, 'complete');
    assert.equal(result.saved, false);
    assert.ok(await page.isVisible('#notice'));
    assert.match(await page.textContent('#notice-text'), /could not be saved/);
    await picture(page);
    writeFileSync(join(artefacts, 'the_failed_save_notice.png'), page.lastPng);
    await page.click('#notice-close');
    assert.ok(!(await page.isVisible('#notice')));
  });

  test('says in plain words that WebGL2 is missing, and loads nothing', async () => {
    const page = await openPage(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const requested = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    await page.goto(origin + '/');
    await page.waitForFunction(() => document.documentElement.dataset.sniperState === 'no-webgl2');
    const message = await page.textContent('#message-text');
    assert.match(message, /WebGL2/);
    assert.ok(await page.isVisible('#message-text'));
    assert.ok(!requested.some((path) => path.endsWith('.wasm') || path.endsWith('sniper.js')), requested.join(', '));
  });

  test('names what stopped the game, and offers the plain page', async () => {
    const page = await openPage();
    await page.goto(origin + '/?level=99');
    await page.waitForFunction(() => /^stopped/.test(document.documentElement.dataset.sniperState || ''));
    assert.match(await page.textContent('#message-text'), /--level 99: the game has levels 0\.\.\d+/);
    await page.click('#message-restart');
    await page.waitForFunction(() => document.documentElement.dataset.sniperState === 'running', null, { timeout: 90000 });
    assert.equal(new URL(page.url()).search, '');
  });

  test('fetched nothing from anywhere but its own origin', () => {
    assert.deepEqual(foreignRequests, []);
  });
});
