// Builds of the page side by side: node compare.mjs SITE_A SITE_B [SITE_C ...] [REPS] [SECONDS]
// Cold loads in headless Chromium on the phone's screen, taken in turns (A, B, ..., the bare WebGL2
// page, A, B, ..., bare, ...) so that the machine's load falls on each alike. Per build: the medians of
// the first frame showing the level and of each start-up mark, and of the longest animation
// frame's callbacks (the main thread's own work) and the longest interval between animation frames
// in the SECONDS (default 4) after the level shows: the start-up's later work must not make a hitch.
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../web/tools/serve.mjs";
import { PHONE, launch, serve, sleep, waitFor } from "../../web/tests/browser.mjs";
import { logFrames } from "./frames.mjs";

const args = process.argv.slice(2);
const siteDirs = args.filter((a) => !/^\d+$/.test(a));
const [repsArg = "5", secondsArg = "4"] = args.filter((a) => /^\d+$/.test(a));
if (siteDirs.length < 1) {
  console.error("usage: node compare.mjs SITE_A [SITE_B ...] [REPS] [SECONDS]");
  process.exit(2);
}
const reps = Math.max(1, Number(repsArg) || 5);
const seconds = Math.max(0, Number(secondsArg) || 4);
const browser = await launch();
const sites = [];
for (const dir of siteDirs) sites.push(await serve(dir));
const bare = await startServer(dirname(fileURLToPath(import.meta.url)), 0, "127.0.0.1");
const bareUrl = `http://127.0.0.1:${bare.address().port}/bare.html`;

async function coldPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  await logFrames(page);
  return { context, page };
}

async function loadGame(site) {
  const { context, page } = await coldPage();
  await page.goto(site.url, { waitUntil: "load" });
  // The probe is first asked once the level shows: its first calls would fall between the frames.
  await page.waitForFunction(() => window.cakedockLevelShownAt !== undefined, { timeout: 180000, polling: 50 });
  await waitFor(page, "the level in play", (p) => p.state === "Playing", 180);
  const shown = await page.evaluate(() => window.cakedockLevelShownAt);
  await sleep(Math.max(0, shown + seconds * 1000 - (await page.evaluate(() => performance.now()))));
  const result = await page.evaluate((after, until) => {
    const frames = window.frameLog.filter((f) => f.t > after && f.t <= until);
    let longestRun = 0;
    let longestGap = 0;
    for (let i = 0; i < frames.length; i++) {
      longestRun = Math.max(longestRun, frames[i].ms);
      if (i > 0) longestGap = Math.max(longestGap, frames[i].t - frames[i - 1].t);
    }
    const marks = {};
    for (const m of performance.getEntriesByType("mark")) marks[m.name.replace("cakedock:", "")] = m.startTime;
    return { longestRun, longestGap, marks };
  }, shown, shown + seconds * 1000);
  await context.close();
  return { shown, ...result };
}

async function loadBare() {
  const { context, page } = await coldPage();
  await page.goto(bareUrl, { waitUntil: "load" });
  await page.waitForFunction(() => window.bareShownAt !== undefined, { timeout: 60000 });
  const shown = await page.evaluate(() => window.bareShownAt);
  await context.close();
  return shown;
}

// Not counted: the GPU process's start and the server's first compression of each file.
await loadBare();
for (const site of sites) await loadGame(site);

const runs = sites.map(() => []);
const bares = [];
for (let i = 0; i < reps; i++) {
  for (let s = 0; s < sites.length; s++) runs[s].push(await loadGame(sites[s]));
  bares.push(await loadBare());
}
await browser.close();
for (const site of sites) site.server.close();
bare.close();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const bareMedian = median(bares);
console.log(`bare page: median ${bareMedian.toFixed(0)} ms (${bares.map((v) => v.toFixed(0)).join(" ")})`);
for (let s = 0; s < sites.length; s++) {
  const r = runs[s];
  const shown = median(r.map((x) => x.shown));
  console.log(`${"ABCDEFGH"[s]} ${siteDirs[s]}: level shown median ${shown.toFixed(0)} ms, ${(shown / bareMedian).toFixed(2)}x ` +
              `(${r.map((x) => x.shown.toFixed(0)).join(" ")}); in the ${seconds} s after: longest frame's callbacks ` +
              `${median(r.map((x) => x.longestRun)).toFixed(1)} ms (${r.map((x) => x.longestRun.toFixed(0)).join(" ")}), ` +
              `longest gap ${median(r.map((x) => x.longestGap)).toFixed(0)} ms (${r.map((x) => x.longestGap.toFixed(0)).join(" ")})`);
  const names = Object.keys(r[0].marks).sort((a, b) => r[0].marks[a] - r[0].marks[b]);
  console.log("  marks: " + names.map((n) => `${n} ${median(r.map((x) => x.marks[n] ?? NaN)).toFixed(0)}`).join(", "));
}
