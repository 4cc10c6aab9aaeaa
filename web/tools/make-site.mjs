// Puts the page together: node make-site.mjs BUILD_APP_DIR SITE_DIR copies the compiled game
// (cakedock.js, .wasm, .data) and the page's own files, draws the icons and writes the service
// worker with the list of files and a build name taken from their contents. SITE_DIR is then a
// plain folder of static files for any web host.
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { drawIcon } from "./icons.mjs";

const [app, site] = process.argv.slice(2);
if (!app || !site) {
  console.error("usage: node make-site.mjs BUILD_APP_DIR SITE_DIR");
  process.exit(2);
}
const page = join(dirname(fileURLToPath(import.meta.url)), "..");

rmSync(site, { recursive: true, force: true });
mkdirSync(join(site, "icons"), { recursive: true });
for (const name of ["cakedock.js", "cakedock.wasm", "cakedock.data"]) copyFileSync(join(app, name), join(site, name));
for (const name of ["page.js", "manifest.webmanifest"]) copyFileSync(join(page, name), join(site, name));
// page.js goes into the page itself: it starts the game's downloads and its WebGL context, so it
// runs the moment the page is read rather than after one more request (page.js stays in the folder
// for a page that names it).
const pageScript = readFileSync(join(page, "page.js"), "utf8");
const indexHtml = readFileSync(join(page, "index.html"), "utf8");
if (!indexHtml.includes('<script src="page.js"></script>')) throw new Error("index.html does not load page.js");
writeFileSync(join(site, "index.html"), indexHtml.replace('<script src="page.js"></script>', () => `<script>\n${pageScript}</script>`));
const icons = { "icon-180.png": [180, false], "icon-192.png": [192, false], "icon-512.png": [512, false],
                "icon-maskable-512.png": [512, true] };
for (const [name, [size, maskable]] of Object.entries(icons))
  writeFileSync(join(site, "icons", name), drawIcon(size, { maskable }));

const files = ["index.html", "page.js", "manifest.webmanifest", "cakedock.js", "cakedock.wasm", "cakedock.data",
               ...Object.keys(icons).map((n) => "icons/" + n)];
const hash = createHash("sha256");
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const build = hash.digest("hex").slice(0, 12);
const worker = readFileSync(join(page, "sw.js"), "utf8")
  .replace("__BUILD__", build)
  .replace("__FILES__", JSON.stringify(["./", ...files]));
writeFileSync(join(site, "sw.js"), worker);
console.log(`site: ${site} (build ${build})`);
