// The last step of the browser build (run after emcc links slopes.html):
//
//   node web/finish_build.mjs OUT_DIR WEB_DIR
//
// 1. Minifies the JavaScript glue (slopes.js) with terser; the page and the tests reach
//    the program only through Module and the exported names, which are kept.
// 2. Copies the manifest and the icons beside the page.
// 3. Writes sw.js with this build's name (a hash of every file it keeps offline).
// 4. Writes each text or binary file once more as NAME.gz and NAME.br, for servers that
//    send precompressed files (web/serve.mjs does; README says how to set up others).
// Prints the sizes. Files that did not change since the last run are not compressed again.
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [out, web] = process.argv.slice(2);
if (!out || !web) {
  console.error("usage: node web/finish_build.mjs OUT_DIR WEB_DIR");
  process.exit(2);
}

// 1. The glue, minified in place; a marker comment says it was done (emcc writes a fresh
//    one at every link).
const glue = join(out, "slopes.js");
const marker = "/* minified */\n";
let code = readFileSync(glue, "utf8");
if (!code.startsWith(marker)) {
  const require = createRequire(import.meta.url);
  let terser;
  try {
    terser = require("terser");  // Debian's node-terser, through NODE_PATH
  } catch {
    console.error("finish_build: terser is missing (Debian package node-terser; NODE_PATH=/usr/share/nodejs)");
    process.exit(1);
  }
  // Top-level names stay: the page and the tests use Module and FS as globals.
  const result = await terser.minify(code, { ecma: 2017, compress: { passes: 2 }, mangle: { toplevel: false } });
  if (!result.code) throw new Error("terser returned nothing");
  const before = code.length;
  code = marker + result.code;
  writeFileSync(glue, code);
  console.log(`slopes.js minified: ${before} -> ${code.length} bytes`);
}

// 2. The manifest and the icons.
copyFileSync(join(web, "manifest.webmanifest"), join(out, "manifest.webmanifest"));
const icons = readdirSync(join(web, "icons")).filter((name) => name.endsWith(".png")).sort();
for (const name of icons) copyFileSync(join(web, "icons", name), join(out, name));

// 3. The service worker, named after everything it keeps.
const offline = ["slopes.html", "slopes.js", "slopes.wasm", "slopes.data", "manifest.webmanifest", ...icons];
const hash = createHash("sha256");
for (const name of offline) hash.update(name).update(readFileSync(join(out, name)));
const build = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(web, "sw.js"), "utf8")
  .replace("@BUILD@", build)
  .replace("@FILES@", JSON.stringify(offline));
writeFileSync(join(out, "sw.js"), worker);
console.log(`build ${build}: the service worker keeps ${offline.length} files`);

// 4. Precompressed copies. PNG is compressed already.
const compressible = ["slopes.html", "slopes.js", "slopes.wasm", "slopes.data", "manifest.webmanifest", "sw.js"];
const mb = (n) => (n / 1048576).toFixed(2) + " MB";
let plain = 0, gz = 0, br = 0;
for (const name of compressible) {
  const path = join(out, name);
  const body = readFileSync(path);
  const fresh = (suffix) => existsSync(path + suffix) && statSync(path + suffix).mtimeMs >= statSync(path).mtimeMs;
  if (!fresh(".gz")) writeFileSync(path + ".gz", gzipSync(body, { level: 9 }));
  if (!fresh(".br"))
    writeFileSync(path + ".br", brotliCompressSync(body, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: 11,
        [constants.BROTLI_PARAM_LGWIN]: 24,
        [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      },
    }));
  const sizes = [body.length, statSync(path + ".gz").size, statSync(path + ".br").size];
  plain += sizes[0];
  gz += sizes[1];
  br += sizes[2];
  console.log(`${name}: ${sizes[0]} bytes, gzip ${sizes[1]}, brotli ${sizes[2]}`);
}
console.log(`all compressible files: ${mb(plain)}, gzip ${mb(gz)}, brotli ${mb(br)}`);
