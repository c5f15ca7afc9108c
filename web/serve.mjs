// Serves the web build's folder, on 127.0.0.1 unless told otherwise.
//
//   node web/serve.mjs DIR [PORT] [--host ADDRESS]
//
// PORT 0 (the default) picks a free one. --host listens on another address, such as
// 0.0.0.0 to try the game on a phone on the same network: anyone who can reach this
// machine can then fetch the game's files, so it warns.
//
// Prints "http://HOST:PORT/slopes.html" once listening. Only files directly in DIR are
// served, never a dot-file, never through a link that leads out of DIR, and only of the
// kinds the game has. Each answer carries a validator (ETag, Last-Modified) and
// "Cache-Control: no-cache": a browser keeps the files and asks each time whether they
// changed, so a reload moves a few hundred bytes while a new build is picked up at once.
// Where NAME.br or NAME.gz sits beside a file (web/finish_build.mjs writes them) and the
// browser takes that encoding, it is sent instead, with Content-Encoding.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, realpath, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { basename, join, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Which precompressed copy the browser takes, best first.
function encodingsAccepted(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (!q || Number(q.slice(2)) > 0) accepted.add(name.trim());
  }
  return [["br", ".br"], ["gzip", ".gz"]].filter(([name]) => accepted.has(name));
}

export function serve(dir, options = {}) {
  if (typeof options === "number") options = { port: options };
  const port = options.port || 0;
  const host = options.host || "127.0.0.1";
  const rootPromise = realpath(resolve(dir));
  const tags = new Map();  // path -> {mtimeMs, size, tag}

  // The file's real path when it may be served: inside the folder, not through a link out.
  async function servable(root, name) {
    let real;
    try {
      real = await realpath(join(root, name));
    } catch {
      return null;
    }
    if (!real.startsWith(root + sep)) return null;
    const info = await stat(real).catch(() => null);
    return info && info.isFile() ? { path: real, info } : null;
  }

  async function tagOf(file) {
    const known = tags.get(file.path);
    if (known && known.mtimeMs === file.info.mtimeMs && known.size === file.info.size) return known;
    const body = await readFile(file.path);
    const entry = {
      mtimeMs: file.info.mtimeMs, size: file.info.size, body,
      tag: createHash("sha256").update(body).digest("base64url").slice(0, 22),
    };
    tags.set(file.path, entry);
    return entry;
  }

  const server = createServer(async (request, response) => {
    const root = await rootPromise;
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname.slice(1)) || "slopes.html";
    } catch {
      name = "";
    }
    const type = types[name.slice(name.lastIndexOf("."))];
    const method = request.method;
    if ((method !== "GET" && method !== "HEAD") || !name || basename(name) !== name || name.startsWith(".") || !type) {
      response.writeHead(404).end();
      return;
    }
    const file = await servable(root, name);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    // The encoded copy when the browser takes it and it is there (and as new as the file).
    let sent = file, encoding = null;
    for (const [coding, suffix] of encodingsAccepted(request.headers["accept-encoding"])) {
      const copy = await servable(root, name + suffix);
      if (copy && copy.info.mtimeMs >= file.info.mtimeMs) {
        sent = copy;
        encoding = coding;
        break;
      }
    }
    try {
      const entry = await tagOf(sent);
      const etag = `"${entry.tag}${encoding ? "-" + encoding : ""}"`;
      const headers = {
        "Content-Type": type,
        "Cache-Control": "no-cache",
        "ETag": etag,
        "Last-Modified": new Date(Math.floor(file.info.mtimeMs / 1000) * 1000).toUTCString(),
        "Vary": "Accept-Encoding",
        "X-Content-Type-Options": "nosniff",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      const since = Date.parse(request.headers["if-modified-since"] || "");
      const match = request.headers["if-none-match"];
      const unchanged = match !== undefined
        ? match.split(",").some((t) => t.trim().replace(/^W\//, "") === etag)
        : !Number.isNaN(since) && Math.floor(file.info.mtimeMs / 1000) * 1000 <= since;
      if (unchanged) {
        response.writeHead(304, headers).end();
        return;
      }
      headers["Content-Length"] = entry.body.length;
      response.writeHead(200, headers);
      response.end(method === "HEAD" ? undefined : entry.body);
    } catch {
      if (!response.headersSent) response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

// The addresses a phone on the same network could use, for a server on every interface.
function reachableAddresses(host) {
  if (host !== "0.0.0.0" && host !== "::") return [host];
  const found = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (!a.internal && a.family === "IPv4") found.push(a.address);
  return found.length ? found : [host];
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const positional = [];
  let host = "127.0.0.1";
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--host") {
      if (!argv[i + 1]) {
        console.error("serve.mjs: --host needs an address (for example 0.0.0.0)");
        process.exit(2);
      }
      host = argv[++i];
    } else {
      positional.push(argv[i]);
    }
  }
  const [dir, portText] = positional;
  if (!dir || positional.length > 2 || (portText !== undefined && !/^[0-9]+$/.test(portText))) {
    console.error("usage: node serve.mjs DIR [PORT] [--host ADDRESS]");
    process.exit(2);
  }
  const server = await serve(dir, { port: Number(portText || 0), host });
  const port = server.address().port;
  if (host !== "127.0.0.1" && host !== "localhost" && host !== "::1") {
    console.warn(`warning: serving ${resolve(dir)} on ${host}, not only this machine: anyone who can reach it on ` +
                 "the network can load the game's files. Stop with Ctrl-C when done.");
    console.warn("warning: over plain http from another machine the browser will not keep the game offline.");
  }
  for (const address of reachableAddresses(host)) {
    const shown = address.includes(":") ? `[${address}]` : address;
    console.log(`http://${shown}:${port}/slopes.html`);
  }
}
