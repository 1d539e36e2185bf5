// Prints the browser build's download size and its frame times in headless
// chromium at 1280x720 (software WebGL2): the interval between the game's
// frames (from the first draw call of one to that of the next), and the page's
// main thread busy time per frame, over some seconds of the first level,
// before and through the scope.
//   node web/bench/frame_time.mjs [SITE] [SECONDS]     (SITE: build-web/game/site)
import { readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const site = resolve(process.argv[2] || new URL('../../build-web/game/site', import.meta.url).pathname);
const seconds = Number(process.argv[3] || 5);
const chromiumPath = process.env.SNIPER_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const files = readdirSync(site).map((name) => [name, statSync(join(site, name)).size]);
const total = files.reduce((sum, [, size]) => sum + size, 0);
console.log(`download: ${(total / 1048576).toFixed(2)} MiB in ${files.length} files (` +
            files.map(([name, size]) => `${name} ${(size / 1024).toFixed(0)} KiB`).join(', ') + ')');

const server = await serve(site, 0);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  // Each game frame is one task of the page: its first draw call marks its start.
  await context.addInitScript(() => {
    window.sniperFrameStarts = [];
    let inFrame = false;
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = WebGL2RenderingContext.prototype[name];
      WebGL2RenderingContext.prototype[name] = function (...args) {
        if (!inFrame) {
          inFrame = true;
          window.sniperFrameStarts.push(performance.now());
          setTimeout(() => { inFrame = false; }, 0);
        }
        return draw.apply(this, args);
      };
    }
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const loadStart = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/?level=0`);
  await page.waitForFunction(() => document.documentElement.dataset.sniperState === 'running', null, { timeout: 90000 });
  console.log(`load to first frame on loopback: ${((Date.now() - loadStart) / 1000).toFixed(2)} s`);

  const tap = async (x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const measure = async (label) => {
    const busyBefore = await busy();
    const intervals = await page.evaluate((ms) => new Promise((done) => {
      const from = window.sniperFrameStarts.length;
      setTimeout(() => {
        const times = window.sniperFrameStarts.slice(from);
        done(times.slice(1).map((v, i) => v - times[i]));
      }, ms);
    }), seconds * 1000);
    const busyMs = ((await busy()) - busyBefore) * 1000;
    const sorted = [...intervals].sort((a, b) => a - b);
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    const p95 = sorted[Math.floor(sorted.length * 0.95)];
    console.log(`${label}: ${intervals.length} frames in ${seconds} s, interval mean ${mean.toFixed(1)} ms, ` +
                `p95 ${p95.toFixed(1)} ms; main thread busy ${(busyMs / intervals.length).toFixed(1)} ms a frame`);
  };

  await page.waitForTimeout(3000);
  await tap(240, 513);  // START
  await page.waitForTimeout(1500);
  await measure('open view');
  await tap(1200, 420);  // the zoom slider to 2X
  await page.waitForTimeout(1000);
  await measure('through the scope');
} finally {
  await browser.close();
  server.close();
}
