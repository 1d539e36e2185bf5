// Prints the browser build's download size and its frame times in headless
// chromium (software WebGL2), at 1280x720 or, with --phone, in a phone's
// 844x390 page at a pixel ratio of 3: the interval between the game's frames
// (from the first draw call of one to that of the next; mean, 95th and 99th
// percentile), and the page's main thread busy time per frame, over some
// seconds of the first level, before and through the scope. The last line,
// "worst p99: X ms", is the slower of the two 99th percentiles.
//   node web/bench/frame_time.mjs [--phone] [SITE] [SECONDS]     (SITE: build-web/game/site)
import { readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const args = process.argv.slice(2);
const phone = args[0] === '--phone';
if (phone) args.shift();
const site = resolve(args[0] || new URL('../../build-web/game/site', import.meta.url).pathname);
const seconds = Number(args[1] || 5);
const viewport = phone ? { width: 844, height: 390 } : { width: 1280, height: 720 };
// Taps are placed as on the 1280x720 page, in proportion to the page's size.
const at = (x, y) => [Math.round(x * viewport.width / 1280), Math.round(y * viewport.height / 720)];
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
  const context = await browser.newContext({ viewport, deviceScaleFactor: phone ? 3 : 1, hasTouch: true });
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
    const p99 = sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.99) - 1)];
    console.log(`${label}: ${intervals.length} frames in ${seconds} s, interval mean ${mean.toFixed(1)} ms, ` +
                `p95 ${p95.toFixed(1)} ms, p99 ${p99.toFixed(1)} ms; main thread busy ` +
                `${(busyMs / intervals.length).toFixed(1)} ms a frame`);
    return p99;
  };

  await page.waitForTimeout(3000);
  await tap(...at(240, 513));  // START
  await page.waitForTimeout(1500);
  const open = await measure('open view');
  await tap(...at(1200, 420));  // the zoom slider to 2X
  await page.keyboard.press('e');  // and a step of zoom by key, wherever the slider lies
  await page.waitForTimeout(1000);
  const scoped = await measure('through the scope');
  console.log(`worst p99: ${Math.max(open, scoped).toFixed(1)} ms`);
} finally {
  await browser.close();
  server.close();
}
