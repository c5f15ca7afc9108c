// Serves the web build's folder on 127.0.0.1 (never on other interfaces).
//
//   node web/serve.mjs DIR [PORT]      PORT 0 (the default) picks a free one
//
// Prints "http://127.0.0.1:PORT/slopes.html" once listening. Only files directly in
// DIR are served, so a request can never reach outside it.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { basename, join, resolve } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname.slice(1)) || "slopes.html";
    } catch {
      name = "";
    }
    const type = types[name.slice(name.lastIndexOf("."))];
    if (request.method !== "GET" || !name || basename(name) !== name || !type) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(root, name));
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-cache" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error("usage: node serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(dir, Number(process.argv[3] || 0));
  console.log(`http://127.0.0.1:${server.address().port}/slopes.html`);
}
