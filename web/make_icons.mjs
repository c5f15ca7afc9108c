// Makes the page's icons (the home-screen icons of the manifest, the favicon) from a
// picture the game drew: a square around the skier, scaled down with area averaging.
//
//   node web/make_icons.mjs SHOT.png CENTRE_X CENTRE_Y SIDE OUT_DIR
//
// SHOT.png is a desktop screenshot of a run, for example (about two minutes in software GL):
//   SDL_VIDEODRIVER=offscreen build/app/slopes --seed 5 --dt 0.0166666667 --bot \
//     --size 2160x3840 --screenshot 11 run.png --seconds 11.1 --save-dir /tmp/icon-saves
//   node web/make_icons.mjs run.png 1122 1188 400 web/icons
// The icons are committed in web/icons; the build copies them beside the page.
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { deflateSync, inflateSync } from "node:zlib";

export function decodePng(png) {
  let offset = 8;
  let w = 0, h = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("ascii", offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG layout");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = w * channels;
  const pixels = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { w, h, channels, pixels };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// 8-bit RGB, no filtering: small pictures, compressed well enough.
export function encodePng(w, h, rgb) {
  const raw = Buffer.alloc(h * (w * 3 + 1));
  for (let y = 0; y < h; ++y) rgb.copy(raw, y * (w * 3 + 1) + 1, y * w * 3, (y + 1) * w * 3);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "ascii");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", ihdr), chunk("IDAT", deflateSync(raw, { level: 9 })), chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The square (x0, y0, side) of the picture scaled to size x size, each output pixel the
// average of the source area it covers.
function scaled(image, x0, y0, side, size) {
  const out = Buffer.alloc(size * size * 3);
  const step = side / size;
  for (let oy = 0; oy < size; ++oy) {
    for (let ox = 0; ox < size; ++ox) {
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = Math.floor(y0 + oy * step); y < Math.ceil(y0 + (oy + 1) * step); ++y) {
        for (let x = Math.floor(x0 + ox * step); x < Math.ceil(x0 + (ox + 1) * step); ++x) {
          const cx = Math.min(image.w - 1, Math.max(0, x)), cy = Math.min(image.h - 1, Math.max(0, y));
          const o = (cy * image.w + cx) * image.channels;
          for (let c = 0; c < 3; ++c) sum[c] += image.pixels[o + c];
          ++n;
        }
      }
      for (let c = 0; c < 3; ++c) out[(oy * size + ox) * 3 + c] = Math.round(sum[c] / n);
    }
  }
  return out;
}

if (process.argv[1] && process.argv[1].endsWith("make_icons.mjs")) {
  const [shot, cxText, cyText, sideText, outDir] = process.argv.slice(2);
  if (!outDir) {
    console.error("usage: node web/make_icons.mjs SHOT.png CENTRE_X CENTRE_Y SIDE OUT_DIR");
    process.exit(2);
  }
  const image = decodePng(readFileSync(shot));
  const cx = Number(cxText), cy = Number(cyText), side = Number(sideText);
  mkdirSync(outDir, { recursive: true });
  // Plain icons show the square; the maskable one has room around it for the phone's
  // mask (its inner 80% is what every mask keeps).
  const plain = [["icon-32.png", 32], ["icon-180.png", 180], ["icon-192.png", 192], ["icon-512.png", 512]];
  for (const [name, size] of plain) {
    writeFileSync(join(outDir, name), encodePng(size, size, scaled(image, cx - side / 2, cy - side / 2, side, size)));
    console.log(`${name}: ${size}x${size}`);
  }
  const wide = side / 0.8;
  writeFileSync(join(outDir, "icon-maskable-512.png"),
                encodePng(512, 512, scaled(image, cx - wide / 2, cy - wide / 2, wide, 512)));
  console.log("icon-maskable-512.png: 512x512");
}
