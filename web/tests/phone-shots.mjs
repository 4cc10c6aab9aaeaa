// Screenshots of the page in play on two phone shapes, for a person to look at:
//   node phone-shots.mjs SITE_DIR OUT_DIR [LEVEL...]
// 390 x 844 CSS pixels at 3x upright and 844 x 390 on its side, each with a notch's safe-area
// insets (47 px at the top upright; 47 px left and right and 21 px at the bottom on its side), at
// the page's own drawing ratio. Writes OUT_DIR/level-N-portrait.png and -landscape.png and prints,
// for each, the trays that lie partly off screen and the HUD's top edge against the inset.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { PHONE, PHONE_LANDSCAPE, launch, serve, sleep, waitFor } from "./browser.mjs";

const [site, out, ...levelArgs] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node phone-shots.mjs SITE_DIR OUT_DIR [LEVEL...]");
  process.exit(2);
}
const levels = levelArgs.length ? levelArgs.map(Number) : [0, 16, 44];
const shapes = [
  { name: "portrait", viewport: PHONE, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: "landscape", viewport: PHONE_LANDSCAPE, insets: { top: 0, bottom: 21, left: 47, right: 47 } },
];
mkdirSync(out, { recursive: true });
const browser = await launch();
const { server, url } = await serve(site);
for (const level of levels) {
  for (const shape of shapes) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: shape.viewport, userAgent: await browser.userAgent() });
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: shape.insets }).catch((e) => console.warn("no inset override: " + e.message));
    await page.goto(`${url}?level=${level}`, { waitUntil: "load" });
    await waitFor(page, "the level in play", (p) => p.state === "Playing" && p.level === level, 180);
    const p = await waitFor(page, "the game settles", (q) => !q.busy && (q.tweens === 0 || q.quietFor >= 0.3), 60);
    await sleep(500);
    const file = join(out, `level-${level}-${shape.name}.png`);
    await page.screenshot({ path: file });
    const { width, height } = shape.viewport;
    const off = p.trays.filter((t) => !t.box || t.box.left < 0 || t.box.top < 0 || t.box.right > width || t.box.bottom > height);
    console.log(`${file}: ${p.trays.length} trays, ${off.length} partly off screen${off.length ? " " + JSON.stringify(off.map((t) => t.id)) : ""}`);
    await context.close();
  }
}
await browser.close();
server.close();
