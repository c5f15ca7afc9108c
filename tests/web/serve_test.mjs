// web/serve.mjs on a small folder made here: what it refuses, what it compresses, its
// validators, and the address it listens on.
//
//   node tests/web/serve_test.mjs
//
// Exits 1 on the first failed check.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";

function check(ok, message) {
  if (!ok) {
    console.error(`FAIL: ${message}`);
    process.exit(1);
  }
  console.log(`ok: ${message}`);
}

function get(port, path, headers = {}, method = "GET") {
  return new Promise((done, fail) => {
    const r = request({ host: "127.0.0.1", port, path, headers, method }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    r.on("error", fail);
    r.end();
  });
}

const scratch = mkdtempSync(join(tmpdir(), "slopes-serve-"));
const dir = join(scratch, "app");
const outside = join(scratch, "outside");
mkdirSync(dir);
mkdirSync(outside);
const page = Buffer.from("<!doctype html><title>Slopes</title>" + "snow ".repeat(400));
writeFileSync(join(dir, "slopes.html"), page);
writeFileSync(join(dir, "slopes.html.br"), brotliCompressSync(page));
writeFileSync(join(dir, "slopes.html.gz"), gzipSync(page));
writeFileSync(join(dir, "slopes.js"), "var Module = {};");
writeFileSync(join(dir, ".secret.js"), "var key = 'not for the page';");
writeFileSync(join(outside, "private.js"), "var elsewhere = true;");
symlinkSync(join(outside, "private.js"), join(dir, "leak.js"));
symlinkSync(join(dir, "slopes.js"), join(dir, "alias.js"));
// A compressed copy older than its file is stale: the file itself goes out.
writeFileSync(join(dir, "slopes.data"), "fresh data");
writeFileSync(join(dir, "slopes.data.br"), brotliCompressSync("old data"));
utimesSync(join(dir, "slopes.data.br"), new Date(2000, 0, 1), new Date(2000, 0, 1));

const server = await serve(dir);
const port = server.address().port;
try {
  check(server.address().address === "127.0.0.1", "it listens on 127.0.0.1 by default");

  // What is refused, and what is not (a table: path, expected status).
  const cases = [
    ["/slopes.html", 200, "the page"],
    ["/", 200, "the folder's address gives the page"],
    ["/alias.js", 200, "a link to a file inside the folder"],
    ["/leak.js", 404, "a link that leads out of the folder"],
    ["/.secret.js", 404, "a dot-file"],
    ["/%2esecret.js", 404, "a dot-file, its dot escaped"],
    ["/../outside/private.js", 404, "a path out of the folder"],
    ["/..%2foutside%2fprivate.js", 404, "a path out of the folder, escaped"],
    ["/slopes.html.br", 404, "a compressed copy asked for by name"],
    ["/notes.txt", 404, "a kind of file the game does not have"],
  ];
  for (const [path, status, what] of cases) {
    const r = await get(port, path);
    check(r.status === status, `${what} (${path}): ${r.status}, expected ${status}`);
  }
  const post = await get(port, "/slopes.html", {}, "POST");
  check(post.status === 404, "only GET and HEAD are answered");

  // Precompressed copies: brotli first, then gzip, else the file itself.
  const encodings = [
    ["br, gzip, deflate", "br"],
    ["gzip, deflate", "gzip"],
    ["br;q=0, gzip", "gzip"],
    ["", undefined],
  ];
  for (const [accept, expected] of encodings) {
    const r = await get(port, "/slopes.html", { "accept-encoding": accept });
    check(r.status === 200 && r.headers["content-encoding"] === expected && r.headers.vary === "Accept-Encoding",
          `Accept-Encoding "${accept}" is sent ${expected || "as it is"}`);
  }
  const stale = await get(port, "/slopes.data", { "accept-encoding": "br" });
  check(stale.headers["content-encoding"] === undefined && stale.body.toString() === "fresh data",
        "a compressed copy older than its file is not sent");

  // Validators: a reload asks, and an unchanged file answers 304 with no body.
  const first = await get(port, "/slopes.html", { "accept-encoding": "br" });
  check(first.headers.etag && first.headers["last-modified"] && first.headers["cache-control"] === "no-cache",
        `answers carry ETag ${first.headers.etag}, Last-Modified and Cache-Control: no-cache`);
  const again = await get(port, "/slopes.html", { "accept-encoding": "br", "if-none-match": first.headers.etag });
  check(again.status === 304 && again.body.length === 0, "the same ETag answers 304 Not Modified");
  const other = await get(port, "/slopes.html", { "accept-encoding": "gzip", "if-none-match": first.headers.etag });
  check(other.status === 200, "the brotli copy's ETag does not validate the gzip copy");
  const since = await get(port, "/slopes.js", { "if-modified-since": first.headers["last-modified"] });
  check(since.status === 304, "If-Modified-Since answers 304 for an unchanged file");
  const oldTag = (await get(port, "/slopes.js")).headers.etag;
  writeFileSync(join(dir, "slopes.js"), "var Module = { changed: true };");
  const changed = await get(port, "/slopes.js", { "if-none-match": oldTag });
  check(changed.status === 200 && changed.body.toString().includes("changed") && changed.headers.etag !== oldTag,
        "a changed file is served again, with a new ETag");
  const head = await get(port, "/slopes.js", {}, "HEAD");
  check(head.status === 200 && head.body.length === 0 && Number(head.headers["content-length"]) > 0, "HEAD answers without a body");
} finally {
  server.close();
}

// --host: off by default; when given, the server says that others can reach it.
const script = resolve(new URL("../../web/serve.mjs", import.meta.url).pathname);
const run = (args) =>
  new Promise((done) => {
    const child = spawn(process.execPath, [script, dir, "0", ...args]);
    let out = "", err = "";
    child.stdout.on("data", (d) => {
      out += d;
      if (out.includes("\n")) child.kill();
    });
    child.stderr.on("data", (d) => (err += d));
    child.on("exit", () => done({ out, err }));
    setTimeout(() => child.kill(), 5000);
  });
const plain = await run([]);
check(/^http:\/\/127\.0\.0\.1:\d+\/slopes\.html/.test(plain.out) && !plain.err.includes("warning"),
      "without --host it serves on 127.0.0.1 and warns of nothing");
const wide = await run(["--host", "127.0.0.2"]);
check(/^http:\/\/127\.0\.0\.2:\d+\/slopes\.html/.test(wide.out) && /warning: serving .* on 127\.0\.0\.2/.test(wide.err),
      "--host ADDRESS serves there and warns that others can reach it");
rmSync(scratch, { recursive: true, force: true });
