// Where the page's start-up goes: node timeline.mjs SITE_DIR [QUERY]
// One cold load in headless Chromium on the phone's screen; prints, in ms after navigation, when
// each file arrived, the page's own performance marks, and each animation frame with how long its
// callbacks ran, until the first frame that shows the level and a few frames more.
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../web/tools/serve.mjs";
import { PHONE, launch, serve, waitFor } from "../../web/tests/browser.mjs";
import { logFrames } from "./frames.mjs";

const [site, query = ""] = process.argv.slice(2);
if (!site) {
  console.error("usage: node timeline.mjs SITE_DIR [QUERY]");
  process.exit(2);
}
const browser = await launch();
const game = await serve(site);
// The browser's first WebGL page starts its GPU process: a bare page takes that first.
{
  const bare = await startServer(dirname(fileURLToPath(import.meta.url)), 0, "127.0.0.1");
  const warm = await browser.newPage();
  await warm.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  await warm.goto(`http://127.0.0.1:${bare.address().port}/bare.html`, { waitUntil: "load" });
  await warm.waitForFunction(() => window.bareShownAt !== undefined);
  // The server compresses each file at its first request: the game's files once, too.
  await warm.goto(game.url, { waitUntil: "load" });
  await waitFor(warm, "the level in play", (p) => p.state === "Playing", 180);
  await warm.close();
  bare.close();
}
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
await logFrames(page);
await page.goto(game.url + query, { waitUntil: "load" });
// The probe is first asked once the level shows: its first calls would fall between the start-up's frames.
await page.waitForFunction(() => window.cakedockLevelShownAt !== undefined, { timeout: 180000, polling: 50 });
await waitFor(page, "the level in play", (p) => p.state === "Playing", 180);
await new Promise((ok) => setTimeout(ok, 1500));
const report = await page.evaluate(() => ({
  navigation: (({ fetchStart, requestStart, responseStart, responseEnd, domInteractive }) => ({ fetchStart, requestStart, responseStart, responseEnd, domInteractive }))(performance.getEntriesByType("navigation")[0]),
  resources: performance.getEntriesByType("resource").map((r) => ({ name: r.name.split("/").pop(), start: r.startTime, end: r.responseEnd, bytes: r.encodedBodySize })),
  marks: performance.getEntriesByType("mark").map((m) => ({ name: m.name, at: m.startTime })),
  measures: performance.getEntriesByType("measure").map((m) => ({ name: m.name, at: m.startTime, ms: m.duration })),
  frames: window.frameLog.slice(0, 14),
  shown: window.cakedockLevelShownAt,
}));
console.log("page   " + Object.entries(report.navigation).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", "));
for (const r of report.resources) console.log(`file   ${r.name.padEnd(24)} ${r.start.toFixed(0).padStart(6)} -> ${r.end.toFixed(0).padStart(6)}  ${r.bytes} B`);
for (const m of report.marks) console.log(`mark   ${m.name.padEnd(24)} ${m.at.toFixed(0).padStart(6)}`);
for (const m of report.measures) console.log(`span   ${m.name.padEnd(24)} ${m.at.toFixed(0).padStart(6)} +${m.ms.toFixed(0)}`);
for (const f of report.frames) console.log(`frame  ${f.start.toFixed(0).padStart(6)} ran ${f.ms.toFixed(1)} ms (rAF time ${f.t.toFixed(0)})`);
console.log(`level shown at ${report.shown?.toFixed(0)}`);
await browser.close();
game.server.close();
