// The web page in headless Chromium on a phone's screen (390 x 844 CSS pixels at 3x, touch), played
// through touches only: node page-test.mjs SITE_DIR. The checks run in order on one page (each
// builds on the one before); a failed check stops the run. Prints one line per check and
// "N passed, N failed" at the end; exit status 77 (skipped) when the browser cannot start at all.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { PHONE, PHONE_LANDSCAPE, launch, serve, sleep, waitFor } from "./browser.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: node page-test.mjs SITE_DIR");
  process.exit(2);
}

// Drawn at 1x: a software GL draws the 2x canvas of a real phone at a frame or two a second on a
// busy machine, and what is checked here does not depend on the ratio.
const PAGE_OPTIONS = "?ratio=1";

let browser;
try {
  browser = await launch();
} catch (e) {
  console.log(`skipped: the browser cannot start here (${e.message.split("\n")[0]})`);
  process.exit(77);
}
const { server, url } = await serve(site);
const page = await browser.newPage();
await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
const consoleErrors = [];
page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
page.on("pageerror", (e) => consoleErrors.push(e.message));

// A move is judged done when the game is quiet: nothing pending, in play or over, and no tween
// started or ended for a while (the tutorial's blinks never stop, so "no tween at all" is too much).
const QUIET_SECONDS = 0.3;
const settled = (p) => !p.busy && (p.tweens === 0 || p.quietFor >= QUIET_SECONDS);

async function touch(point, what) {
  if (!point) throw new Error(`${what}: the page gives no point where a touch reaches it`);
  await page.touchscreen.tap(point.x, point.y);
}

async function playMove(move) {
  if ("tap" in move) {
    const before = await waitFor(page, "the game settles", settled);
    const point = await page.evaluate((id) => cakedock.trayPoint(id), move.tap);
    await touch(point, `tray ${move.tap}`);
    return before;
  }
  await waitFor(page, "the game settles", settled);
  await touch(await page.evaluate((d) => cakedock.drawPoint(d), move.draw), `dock ${move.draw}'s draw button`);
  return null;
}

// Every button the probe lists (the HUD's and the docks' draw buttons): a target at least 44 CSS
// pixels across, whole on the screen, over no other button and no tray.
const LEAST_TARGET = 44;
function checkTargets(p, viewport) {
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  if (!p.buttons || p.buttons.length < 6) throw new Error("the probe lists too few buttons: " + JSON.stringify(p.buttons));
  for (const [i, b] of p.buttons.entries()) {
    const { left, top, right, bottom } = b.box;
    if (right - left < LEAST_TARGET - 0.5 || bottom - top < LEAST_TARGET - 0.5)
      throw new Error(`${b.name} button's target is ${(right - left).toFixed(1)} x ${(bottom - top).toFixed(1)} CSS px`);
    if (left < -0.5 || top < -0.5 || right > viewport.width + 0.5 || bottom > viewport.height + 0.5)
      throw new Error(`${b.name} button leaves the screen: ${JSON.stringify(b.box)}`);
    for (const other of p.buttons.slice(i + 1))
      if (overlap(b.box, other.box)) throw new Error(`${b.name} button on the ${other.name} button`);
    for (const t of p.trays) if (t.box && overlap(b.box, t.box)) throw new Error(`${b.name} button over tray ${t.id}`);
  }
}

const checks = [];
const check = (name, run) => checks.push({ name, run });
let plan = [];

check("the page loads with no console error", async () => {
  await page.goto(url + PAGE_OPTIONS, { waitUntil: "load" });
  const p = await waitFor(page, "level 0 in play", (p) => p.state === "Playing" && p.level === 0);
  if (consoleErrors.length) throw new Error("console errors: " + consoleErrors.join(" | "));
  // Web Audio costs the start-up a long moment and is silent until a gesture: it waits for one.
  if (p.sound) throw new Error("the sound device opened before any touch");
});

check("the tutorial's first caption shows", async () => {
  await waitFor(page, "the first caption", (p) => p.caption === "TAP TRAY TO MATCH 3 BLUE CAKES", 30);
  checkTargets(await waitFor(page, "the game settles", settled), PHONE);
});

check("a touch at a tray's screen point plays it", async () => {
  plan = await page.evaluate(() => cakedock.plan());
  if (!plan.length || !("tap" in plan[0])) throw new Error("no winning line starting with a tap: " + JSON.stringify(plan));
  const id = plan[0].tap;
  await playMove(plan[0]);
  await waitFor(page, `tray ${id} leaves the table`, (p) => !p.trays.some((t) => t.id === id), 20);
  const after = await page.evaluate(() => cakedock.probe());
  if (!after.sound) throw new Error("the first touch did not open the sound device");
  // The sounds it plays are the synthesised ones from then on (the page makes them late).
  if (!after.soundsMade) throw new Error("the sound device opened with the silent clips still in place");
});

check("level 0 is won by touches alone", async () => {
  for (const move of plan.slice(1)) await playMove(move);
  await waitFor(page, "the level is won", (p) => p.won, 60);
  // The end screen's button goes on to the next level (the win is stored then).
  const end = await waitFor(page, "the end screen's button", (p) => p.endButton, 30);
  await touch(end.endButton, "the end screen's button");
  await waitFor(page, "level 1 in play", (p) => p.level === 1 && p.state === "Playing", 60);
});

check("a reload keeps the progress", async () => {
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "the game after the reload", (p) => p.state === "Playing", 60);
  const p = await page.evaluate(() => cakedock.probe());
  if (p.level !== 1) throw new Error(`after the reload the game is at level ${p.level}, not 1`);
});

// Two screenshots of the page compared in the page itself (decoded by the browser): how many
// pixels differ by more than `tolerance` (summed over r, g, b), and how many there are.
async function compareShots(a, b, tolerance) {
  return page.evaluate(async (first, second, limit) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(first), await decode(second)];
    if (x.width !== y.width || x.height !== y.height) return { differing: -1, pixels: 0 };
    let differing = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.abs(x.data[i] - y.data[i]) + Math.abs(x.data[i + 1] - y.data[i + 1]) + Math.abs(x.data[i + 2] - y.data[i + 2]);
      if (d > limit) differing++;
    }
    return { differing, pixels: x.width * x.height };
  }, a, b, tolerance);
}

check("a lost WebGL context comes back: the level is drawn again and still plays", async () => {
  const before = await waitFor(page, "the game settles", settled, 30);
  const drawn = await page.screenshot({ encoding: "base64" });
  await page.evaluate(() => {
    window.cakedockLoseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.cakedockLoseContext.loseContext();
  });
  const lost = await waitFor(page, "the game sees the context lost", (p) => p.contextLost, 10);
  // The game goes on without its context, and its table stays as it was.
  const during = await waitFor(page, "the game clock goes on", (p) => p.time > lost.time + 0.3, 10);
  if (JSON.stringify(during.trays.map((t) => t.id)) !== JSON.stringify(before.trays.map((t) => t.id)))
    throw new Error("the table changed while the context was lost");
  const blank = await page.screenshot({ encoding: "base64" });
  await page.evaluate(() => window.cakedockLoseContext.restoreContext());
  const back = await waitFor(page, "the context comes back", (p) => !p.contextLost && p.contextRestores === 1, 10);
  await waitFor(page, "frames after the context is back", (p) => p.frames > back.frames + 5, 20);
  await waitFor(page, "the game settles", settled, 30);
  const again = await page.screenshot({ encoding: "base64" });
  // The level drawn again: the same picture as before the loss, but for what moves by itself.
  const same = await compareShots(drawn, again, 60);
  if (same.differing < 0 || same.differing > same.pixels * 0.005)
    throw new Error(`after the context came back ${same.differing} of ${same.pixels} pixels differ from before the loss`);
  // ... which the lost canvas did not show (else the comparison proves nothing).
  const gone = await compareShots(drawn, blank, 60);
  if (gone.differing < gone.pixels * 0.05)
    throw new Error(`the canvas looked drawn while its context was lost (${gone.differing} of ${gone.pixels} pixels differ)`);
  // And it plays: a touch at a tray takes it off the table.
  const line = await page.evaluate(() => cakedock.plan());
  if (!line.length || !("tap" in line[0])) throw new Error("no winning line starting with a tap: " + JSON.stringify(line));
  await playMove(line[0]);
  await waitFor(page, `tray ${line[0].tap} leaves the table`, (p) => !p.trays.some((t) => t.id === line[0].tap), 20);
});

check("a hidden page stops the game clock", async () => {
  const before = await page.evaluate(() => cakedock.probe().time);
  // Another tab in front: the page is hidden, as when the phone's screen goes off or another app
  // comes up.
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await waitFor(page, "the game sees the page hidden", (p) => p.hidden, 10);
  await sleep(2000);
  const later = await page.evaluate(() => cakedock.probe());
  if (later.time - hidden.time > 0.05)
    throw new Error(`game time went on while hidden: ${hidden.time.toFixed(3)} s -> ${later.time.toFixed(3)} s`);
  await page.bringToFront();
  await other.close();
  const back = await waitFor(page, "the game sees the page again", (p) => !p.hidden && p.time > later.time, 10);
  if (back.time - later.time > 0.5) throw new Error(`the clock jumped by ${(back.time - later.time).toFixed(2)} s on return`);
  if (before > later.time) throw new Error("the clock went back");
});

check("a turn to landscape keeps every tray on screen and every button a finger's target", async () => {
  await page.setViewport(PHONE_LANDSCAPE);
  const p = await waitFor(page, "the canvas refits", (q) => q.screen.width > q.screen.height, 20);
  // A few frames for the level's framing to follow the new size.
  await sleep(1000);
  const now = await waitFor(page, "the game settles", settled, 30);
  const off = now.trays.filter((t) => !t.box || t.box.left < -0.5 || t.box.top < -0.5 ||
                                      t.box.right > PHONE_LANDSCAPE.width + 0.5 || t.box.bottom > PHONE_LANDSCAPE.height + 0.5);
  if (!now.trays.length) throw new Error("no tray on the table");
  if (off.length) throw new Error("trays off screen: " + JSON.stringify(off));
  checkTargets(now, PHONE_LANDSCAPE);
  if (p.screen.width !== Math.round(PHONE_LANDSCAPE.width * p.screen.ratio))
    throw new Error(`the canvas is ${p.screen.width} pixels wide for ${PHONE_LANDSCAPE.width} CSS pixels at ${p.screen.ratio}x`);
});

check("what start-up leaves for later is done in the quiet frames of play", async () => {
  // Since the reload: the end screen's pictures one a quiet frame, the sounds in a quiet frame or at
  // the first touch, whichever came first, then the level files the start-up did not read.
  await waitFor(page, "the end screen's pictures, the sounds and the other levels made",
                (p) => p.picturesPainted && p.soundsMade && p.levelsRead, 30);
});

check("a level file that cannot be read is skipped for the next one", async () => {
  // The page's data with level 2's file broken (its first byte no longer opens a JSON object), in
  // a fresh context: no service worker keeps the good copy there.
  const script = readFileSync(join(site, "cakedock.js"), "utf8");
  const entry = /"filename":"\/levels\/level_002\.json","start":(\d+)/.exec(script);
  if (!entry) throw new Error("cakedock.js lists no levels/level_002.json");
  const data = Buffer.from(readFileSync(join(site, "cakedock.data")));
  data[Number(entry[1])] = "#".charCodeAt(0);
  const context = await browser.createBrowserContext();
  const broken = await context.newPage();
  await broken.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  await broken.setRequestInterception(true);
  broken.on("request", (r) => {
    if (new URL(r.url()).pathname.endsWith("/cakedock.data")) r.respond({ status: 200, contentType: "application/octet-stream", body: data });
    else r.continue();
  });
  await broken.goto(url + PAGE_OPTIONS + "&level=2", { waitUntil: "load" });
  const p = await waitFor(broken, "a level in play", (q) => q.state === "Playing", 60);
  await context.close();
  if (p.level !== 3) throw new Error(`the game went on at level ${p.level}, not 3, the next after the broken one`);
});

let passed = 0;
let failed = 0;
for (const { name, run } of checks) {
  const start = Date.now();
  try {
    await run();
    passed++;
    console.log(`ok      ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAILED  ${name}: ${e.message}`);
    await page.screenshot({ path: `${site}/../page-test-failure.png` }).catch(() => {});
    break;
  }
}
if (consoleErrors.length && failed === 0) {
  failed++;
  console.log("FAILED  no console error during the run: " + consoleErrors.join(" | "));
}
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
