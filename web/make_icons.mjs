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
import { decodePng, encodePng } from "./png.mjs";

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
