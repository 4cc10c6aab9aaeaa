// What the page's tests and measurements share: the page served from the site folder on a port
// of 127.0.0.1, and Debian's Chromium, headless, drawing WebGL2 in software (SwiftShader), with a
// phone's screen emulated.
import puppeteer from "puppeteer-core";
import { startServer } from "../tools/serve.mjs";

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const PHONE_LANDSCAPE = { ...PHONE, width: 844, height: 390, isLandscape: true };

export const CHROMIUM = process.env.CAKEDOCK_CHROMIUM || "/usr/bin/chromium";

export async function serve(site) {
  const server = await startServer(site, 0, "127.0.0.1");
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    protocolTimeout: 120000,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox",
           "--disable-dev-shm-usage", "--autoplay-policy=user-gesture-required", "--no-first-run"],
  });
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls `test` (a function of the probe's answer) until it holds; the last answer, or a failure
// naming `what` after `seconds`.
export async function waitFor(page, what, test, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await page.evaluate(() => (window.cakedock && window.cakedock.ready() ? window.cakedock.probe() : null));
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`${what}: not within ${seconds} s (last probe: ${JSON.stringify(last)?.slice(0, 600)})`);
}
