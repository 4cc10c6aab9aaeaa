// A static file server for the page: node serve.mjs SITE_DIR [HOST] [PORT]. Files only from SITE_DIR
// (no listing, nothing outside it), with the types browsers need (application/wasm for the game)
// and gzip when the browser takes it. Each file is compressed once and kept while it is unchanged,
// as a static host keeps its compressed copies: a request never waits for the compressor.
import { createReadStream, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

// Compressed copies by path, each with the size and time of the file it was made from.
const compressed = new Map();
function gzipOf(file, stat) {
  const kept = compressed.get(file);
  if (kept && kept.size === stat.size && kept.mtimeMs === stat.mtimeMs) return kept.bytes;
  const bytes = gzipSync(readFileSync(file), { level: 9 });
  compressed.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, bytes });
  return bytes;
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".json": "application/json",
};

export function startServer(siteDir, port, bind) {
  const site = resolve(siteDir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(site, path));
    if (file !== site && !file.startsWith(site + sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile() || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(stat ? 405 : 404).end();
      return;
    }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const body = gzip ? gzipOf(file, stat) : null;
    if (gzip) headers["Content-Encoding"] = "gzip";
    headers["Content-Length"] = body ? body.length : stat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else if (body) res.end(body);
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, bind, () => ok(server));
  });
}

if (import.meta.url === `file://${resolve(process.argv[1])}`) {
  const [siteArg, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  if (!siteArg) {
    console.error("usage: node serve.mjs SITE_DIR [HOST] [PORT]");
    process.exit(2);
  }
  const server = await startServer(siteArg, Number(port), host);
  const bound = server.address();
  console.log(`cakedock is served at http://${bound.address}:${bound.port}/ (Ctrl+C stops it)`);
}
