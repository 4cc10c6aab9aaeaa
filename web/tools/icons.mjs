// The game's icons, drawn here: a cake tray seen from above (a white plate holding three slices,
// pink, yellow and green) on the table's brown, written as PNG with node's own zlib.
import { deflateSync } from "node:zlib";

const TABLE = [0x87, 0x55, 0x3b];
const PLATE = [0xf4, 0xf1, 0xec];
const RIM = [0xc9, 0xc2, 0xb8];
const SLICES = [[0xe8, 0x6f, 0x8e], [0xf2, 0xc8, 0x4b], [0x4f, 0xa8, 0x6a]];
const CREAM = [0xff, 0xfb, 0xf2];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
export function encodePng(size, rgba) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The colour at (x, y) of an icon of side 1 (centre 0.5, 0.5); `zoom` < 1 leaves the safe margin
// a maskable icon needs.
function shade(x, y, zoom) {
  const dx = (x - 0.5) / zoom;
  const dy = (y - 0.5) / zoom;
  const r = Math.hypot(dx, dy);
  if (r > 0.42) return TABLE;
  if (r > 0.39) return RIM;
  if (r > 0.33) return PLATE;
  // Three slices with a cream gap between them and a dot of cream on each.
  const angle = (Math.atan2(dy, dx) + Math.PI * 2.5) % (Math.PI * 2);
  const sector = Math.floor(angle / ((Math.PI * 2) / 3));
  const within = angle - sector * ((Math.PI * 2) / 3);
  const gap = 0.018 / Math.max(r, 0.02);
  if (within < gap || (Math.PI * 2) / 3 - within < gap) return PLATE;
  const mid = sector * ((Math.PI * 2) / 3) + Math.PI / 3 - Math.PI / 2;
  if (Math.hypot(dx - Math.cos(mid) * 0.19, dy - Math.sin(mid) * 0.19) < 0.04) return CREAM;
  return SLICES[sector];
}

export function drawIcon(size, { maskable = false } = {}) {
  const zoom = maskable ? 0.8 : 1;
  const samples = 4;
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy++)
        for (let sx = 0; sx < samples; sx++) {
          const c = shade((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size, zoom);
          sum[0] += c[0]; sum[1] += c[1]; sum[2] += c[2];
        }
      const i = (y * size + x) * 4;
      for (let k = 0; k < 3; k++) rgba[i + k] = Math.round(sum[k] / (samples * samples));
      rgba[i + 3] = 255;
    }
  }
  return encodePng(size, rgba);
}
