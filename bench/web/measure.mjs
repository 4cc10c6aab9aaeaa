// The web page's figures, in headless Chromium on a phone's screen (390 x 844 CSS pixels at 3x):
//   node measure.mjs SITE_DIR OUT.json [REPS]   (CAKEDOCK_MEASURE_MARKS=1 prints each timed load's start-up marks)
// - the bytes a first load transfers (gzip, as served; the page's own requests, cold cache);
// - the time to the first frame that shows the level, and a bare WebGL2 page's first frame in the
//   same browser (each the median of REPS cold loads, after one load of each that is not counted:
//   the browser's first WebGL page starts its GPU process, and the server compresses each file
//   at its first request);
// - the frame time of the largest level in play, at the page's own settings, and a bare WebGL2
//   page's frame drawing every frame at the same size (median and 99th percentile of the
//   intervals between 61 animation frames; over 60 intervals the nearest-rank 99th percentile
//   is the slowest one).
// OUT.json is in Google Benchmark's format (one run per figure) for bench_report; when the browser
// cannot start, every run says so as its error.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../web/tools/serve.mjs";
import { PHONE, launch, serve, sleep, waitFor } from "../../web/tests/browser.mjs";

const [site, out, repsArg = "3"] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node measure.mjs SITE_DIR OUT.json [REPS]");
  process.exit(2);
}
const reps = Math.max(1, Number(repsArg) || 3);
const here = dirname(fileURLToPath(import.meta.url));
const levelsDir = join(here, "..", "..", "levels");
const names = ["WebFirstLoad", "WebFirstLevelFrame", "WebBareFirstFrame", "WebLargestLevelFrame", "WebBareFrame"];
const write = (runs) => writeFileSync(out, JSON.stringify({ benchmarks: runs }, null, 2) + "\n");

// The catalogue's largest level: the most trays, table and deck together.
function largestLevel() {
  let best = { index: 0, trays: -1 };
  const files = readdirSync(levelsDir).filter((f) => /^level_\d+\.json$/.test(f)).sort();
  files.forEach((file, index) => {
    const level = JSON.parse(readFileSync(join(levelsDir, file), "utf8"));
    const trays = (level.tiles || []).length + (level.deckTiles || []).length;
    if (trays > best.trays) best = { index, trays };
  });
  return best;
}

let browser;
try {
  browser = await launch();
} catch (e) {
  const why = "the browser cannot start: " + e.message.split("\n")[0];
  console.error("measure.mjs: " + why);
  write(names.map((name) => ({ name, run_name: name, run_type: "iteration", error_occurred: true, error_message: why })));
  process.exit(0);
}
const game = await serve(site);
const bare = await startServer(here, 0, "127.0.0.1");
const bareUrl = `http://127.0.0.1:${bare.address().port}/bare.html`;

// A fresh profile-like context each time: nothing cached, no service worker yet.
async function coldPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  return { context, page };
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The nearest-rank percentile.
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))];
};
// The page's probe is not asked before the level shows: its first calls (its JSON, in wasm code
// compiled at its first use) would fall between the start-up's frames and count in them.
const levelShown = (page) => page.waitForFunction(() => window.cakedockLevelShownAt !== undefined, { timeout: 180000, polling: 50 });
const FRAMES = 60;
// The intervals between the next FRAMES + 1 animation frames of the page.
const frameIntervals = (page) => page.evaluate((count) => new Promise((done) => {
  const times = [];
  const steps = [];
  const tick = (t) => {
    times.push(t);
    if (window.cakedock && window.cakedock.ready()) steps.push(window.cakedock.probe().stepMs);
    if (times.length < count + 1) requestAnimationFrame(tick);
    else done({ intervals: times.slice(1).map((x, i) => x - times[i]), steps });
  };
  requestAnimationFrame(tick);
}), FRAMES);

// Not timed: the GPU process's start and the server's first compression of each file. The bytes
// are counted on this load (a fresh context: nothing cached, no service worker yet), so the timed
// loads run without the protocol's network domain.
let transferred = 0;
{
  const { context, page } = await coldPage();
  await page.goto(bareUrl, { waitUntil: "load" });
  await page.waitForFunction(() => window.bareShownAt !== undefined, { timeout: 60000 });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  cdp.on("Network.loadingFinished", (e) => { transferred += e.encodedDataLength; });
  const before = transferred;
  await page.goto(game.url, { waitUntil: "load" });
  await waitFor(page, "the level in play", (p) => p.state === "Playing", 180);
  await sleep(500);
  transferred -= before;
  await context.close();
}

const firstLevel = [];
const bareFirst = [];
for (let i = 0; i < reps; i++) {
  {
    const { context, page } = await coldPage();
    await page.goto(game.url, { waitUntil: "load" });
    await levelShown(page);
    await waitFor(page, "the level in play", (p) => p.state === "Playing", 180);
    firstLevel.push(await page.evaluate(() => window.cakedockLevelShownAt));
    if (process.env.CAKEDOCK_MEASURE_MARKS) console.log(await page.evaluate(() => performance.getEntriesByType("mark").map((m) => `${m.name.replace("cakedock:", "")} ${m.startTime.toFixed(0)}`).join(", ")));
    await context.close();
  }
  {
    const { context, page } = await coldPage();
    await page.goto(bareUrl, { waitUntil: "load" });
    await page.waitForFunction(() => window.bareShownAt !== undefined, { timeout: 60000 });
    bareFirst.push(await page.evaluate(() => window.bareShownAt));
    await context.close();
  }
}

// Frames of the largest level, from the end of its fly-in on: the intervals between animation
// frames as the page sees them, and the game's own step.
const largest = largestLevel();
const { context, page } = await coldPage();
await page.goto(`${game.url}?level=${largest.index}`, { waitUntil: "load" });
await waitFor(page, "the largest level in play", (p) => p.state === "Playing" && p.level === largest.index, 180);
await sleep(1500);
const frames = await frameIntervals(page);
await context.close();
const frameMs = median(frames.intervals);
const frameP99 = percentile(frames.intervals, 99);
const stepMs = median(frames.steps);

// The bare page drawing every frame, at the same size in the same browser.
const bareFrames = await (async () => {
  const { context: bareContext, page: barePage } = await coldPage();
  await barePage.goto(bareUrl + "?frames", { waitUntil: "load" });
  await barePage.waitForFunction(() => window.bareShownAt !== undefined, { timeout: 60000 });
  await sleep(500);
  const measured = await frameIntervals(barePage);
  await bareContext.close();
  return measured.intervals;
})();
const bareMs = median(bareFrames);
const bareP99 = percentile(bareFrames, 99);

await browser.close();
game.server.close();
bare.close();

const run = (name, fields) => ({ name, run_name: name, run_type: "iteration", iterations: 1, time_unit: "ms", ...fields });
write([
  run("WebFirstLoad", { real_time: 0, cpu_time: 0, gzip_bytes: transferred }),
  run("WebFirstLevelFrame", { real_time: median(firstLevel), cpu_time: 0 }),
  run("WebBareFirstFrame", { real_time: median(bareFirst), cpu_time: 0 }),
  run("WebLargestLevelFrame", { real_time: frameMs, cpu_time: stepMs, median_ms: frameMs, p99_ms: frameP99, step_ms: stepMs,
                                 level: largest.index, frames: FRAMES }),
  run("WebBareFrame", { real_time: bareMs, cpu_time: 0, median_ms: bareMs, p99_ms: bareP99, frames: FRAMES }),
]);
console.log(`first load ${transferred} bytes (gzip); first level frame ${median(firstLevel).toFixed(0)} ms, ` +
            `bare page ${median(bareFirst).toFixed(0)} ms; largest level (${largest.index}) ${frameMs.toFixed(1)} ms a frame ` +
            `(99th percentile ${frameP99.toFixed(1)} ms), step ${stepMs.toFixed(1)} ms; bare page ${bareMs.toFixed(1)} ms ` +
            `(${bareP99.toFixed(1)} ms)`);
