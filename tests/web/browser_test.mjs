// The web build in a real browser: headless chromium with touch, driven like a player.
//
//   node tests/web/browser_test.mjs
//
// Environment: SLOPES_WEB_OUT (the folder with slopes.html), SLOPES_CHROMIUM (the
// browser binary), SLOPES_WEB_SHOTS (where the screenshots go), SLOPES_WEB_MODULES
// (web/node_modules), SLOPES_DESKTOP_MENU (optional: the desktop build's picture of the
// same menu, to compare with). Prints what it measured; exits 1 on the first failed check.
import { createRequire } from "node:module";
import { mkdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require(resolve(process.env.SLOPES_WEB_MODULES, "playwright-core"));

const out = process.env.SLOPES_WEB_OUT;
const shots = process.env.SLOPES_WEB_SHOTS;
const width = 720;
const height = 1280;
const menuBudgetMs = 3000;
const minFps = 30;
mkdirSync(shots, { recursive: true });

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

function check(ok, message) {
  if (!ok) fail(message);
  console.log(`ok: ${message}`);
}

// The screenshot's pixels (8-bit RGB or RGBA PNG, as chromium writes them).
function decodePng(png) {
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
      if (body[8] !== 8 || body[12] !== 0) fail("screenshot: unexpected PNG layout");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) fail(`screenshot: PNG colour type ${body[9]}`);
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

// Distinct colours, and the share of the picture the commonest one covers.
function colourStats(png) {
  const { w, h, channels, pixels } = decodePng(png);
  const counts = new Map();
  for (let i = 0; i < w * h; ++i) {
    const o = i * channels;
    const key = (pixels[o] << 16) | (pixels[o + 1] << 8) | pixels[o + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let top = 0;
  for (const n of counts.values()) top = Math.max(top, n);
  return { colours: counts.size, topShare: top / (w * h) };
}

// Pixels where some channel differs by more than `tolerance`, as a share of the picture.
function differingShare(a, b, tolerance) {
  if (a.w !== b.w || a.h !== b.h) return 1;
  let differing = 0;
  for (let i = 0; i < a.w * a.h; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return differing / (a.w * a.h);
}

const server = await serve(out);
const base = `http://127.0.0.1:${server.address().port}/slopes.html`;
const args = [
  "--autoplay-policy=no-user-gesture-required",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic",
];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root cannot use the sandbox

let browser;
try {
  browser = await chromium.launch({ executablePath: process.env.SLOPES_CHROMIUM, headless: true, args, timeout: 30000 });
} catch (error) {
  console.error(`chromium cannot start on this machine (${process.env.SLOPES_CHROMIUM}):\n${error.message}`);
  server.close();
  process.exit(1);
}

const problems = [];
let lastTrace = async () => [];
try {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  const touch = await context.newCDPSession(page);

  // The trace the game writes in the page's memory (?trace), read back as events.
  const trace = () =>
    page.evaluate(() => {
      if (!window.Module || !Module.calledRun) return [];
      Module._slopes_flush_trace();
      try {
        return FS.readFile("/tmp/slopes-trace.jsonl", { encoding: "utf8" })
          .split("\n").filter(Boolean).map((line) => JSON.parse(line));
      } catch (e) {
        return [];
      }
    });
  lastTrace = trace;
  const waitFor = async (what, predicate, ms) => {
    const end = Date.now() + ms;
    for (;;) {
      const hit = (await trace()).find(predicate);
      if (hit) return hit;
      if (Date.now() > end) fail(`no ${what} within ${ms} ms`);
      await page.waitForTimeout(40);
    }
  };
  const entered = (state) => (e) => e.event === "enter" && e.state === state;
  const tap = (fx, fy) => page.touchscreen.tap(Math.round(fx * width), Math.round(fy * height));
  const finger = (type, x, y) =>
    touch.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x: Math.round(x), y: Math.round(y), id: 1 }],
    });
  const frames = () => page.evaluate(() => Module._slopes_frame_count());
  const files = () =>
    page.evaluate(() => {
      const dir = "/slopes-data/saves";
      const result = {};
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        result[name] = Array.from(FS.readFile(`${dir}/${name}`)).join(",");
      }
      return result;
    });
  const storageSettled = async () => {
    const end = Date.now() + 5000;
    while (await page.evaluate(() => Module._slopes_storage_busy())) {
      if (Date.now() > end) fail("the saves did not reach IndexedDB within 5 s");
      await page.waitForTimeout(20);
    }
  };

  // 1. Load: the menu comes up quickly; the splash leaves after its 3 s.
  const started = Date.now();
  await page.goto(`${base}?trace&seed=11`);
  await waitFor("main menu", entered("PreGameState"), menuBudgetMs + 2000);
  const menuMs = Date.now() - started;
  console.log(`menu reached ${menuMs} ms after the page was opened`);
  check(menuMs <= menuBudgetMs, `the menu is up within ${menuBudgetMs} ms`);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl ? gl.getParameter(gl.RENDERER) : "none";
  });
  console.log(`WebGL2 renderer: ${renderer}`);
  await waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
  console.log(`splash removed ${Date.now() - started} ms after the page was opened`);
  await page.waitForTimeout(600);
  const menuShot = await page.screenshot({ path: join(shots, "menu.png") });
  const menu = colourStats(menuShot);
  check(menu.colours > 50 && menu.topShare < 0.9, `the menu is drawn (${menu.colours} colours)`);
  if (process.env.SLOPES_DESKTOP_MENU) {
    // WebGL2 over SwiftShader and the desktop's GL draw the same picture, give or take rounding.
    const share = differingShare(decodePng(menuShot), decodePng(readFileSync(process.env.SLOPES_DESKTOP_MENU)), 16);
    check(share < 0.001, `the menu looks as on the desktop (${(100 * share).toFixed(3)}% of pixels differ by more than 16 levels)`);
  }

  // 2. PLAY, then the steering choice a first start asks for: drag.
  await tap(0.5, 0.42);
  await waitFor("steering choice", entered("InputSelectState"), 3000);
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, "steering-choice.png") });
  await tap(0.5, 0.42);
  await waitFor("run", entered("PlayGameState"), 3000);
  const savedChoice = await waitFor("saved steering choice", (e) => e.event === "save" && e.key === "fv_input", 2000);
  check(savedChoice, "the steering choice is saved");

  // 3. Escape pauses the run; the browser's back gesture is back too, and closes the pause.
  await waitFor("the start of the round", (e) => e.event === "roundStartedEvent", 8000);
  await page.keyboard.press("Escape");
  check(await waitFor("pause on Escape", entered("PauseGameState"), 3000), "Escape pauses the run");
  await page.waitForTimeout(300);
  await page.goBack({ waitUntil: "commit", timeout: 3000 }).catch(() => {});
  await waitFor("resume on back", (e) => e.event === "exit" && e.state === "PauseGameState", 3000);
  await page.waitForTimeout(800);  // the game counts back in
  check(page.url().startsWith(base), "the browser's back closes the pause and stays on the game's page");

  // 4. Steer by dragging a finger left and right: a picture early in the drag, then the
  //    frame rate while it goes on.
  const y = height * 0.75;
  const sway = (step) => width / 2 + Math.sin(step / 12) * width * 0.3;
  await finger("touchStart", sway(0), y);
  for (let step = 0; step < 36; ++step) {
    await finger("touchMove", sway(step), y);
    await page.waitForTimeout(40);
  }
  const shot = await page.screenshot({ path: join(shots, "run.png") });
  const aliveAtShot = !(await trace()).some((e) => e.event === "playerDead");
  const frames0 = await frames();
  const time0 = Date.now();
  for (let step = 36; step < 136; ++step) {
    await finger("touchMove", sway(step), y);
    await page.waitForTimeout(40);
  }
  const fps = ((await frames()) - frames0) * 1000 / (Date.now() - time0);
  const pageFps = await page.evaluate(() => Module.slopesFps);
  await finger("touchEnd", sway(136), y);
  console.log(`frame rate during the run at ${width}x${height}: ${fps.toFixed(1)} fps (the page's own meter: ${pageFps.toFixed(1)} fps)`);
  check(fps >= minFps, `the run plays at ${minFps} fps or more`);
  const run = colourStats(shot);
  // Snow covers much of a slope; a blank or flat frame has a handful of colours.
  check(run.colours > 200 && run.topShare < 0.95, `the run is a rendered slope (${run.colours} colours, commonest ${(100 * run.topShare).toFixed(0)}%)`);
  check(aliveAtShot, "the skier was still skiing, steered by the finger, when the picture was taken");
  const events = await trace();
  check(events.some((e) => e.event === "gameStartedEvent"), "the run started");
  const sound = await page.evaluate(() => {
    const audio = Module.slopesAudio;
    return audio ? { state: audio.context.state, scheduled: audio.next } : null;
  });
  check(sound && sound.state === "running" && sound.scheduled > 1, `sound plays through Web Audio (${JSON.stringify(sound)})`);

  // 5. A hidden page suspends the game at once (no animation frames come to it) and its
  //    saves still reach IndexedDB; showing it again resumes.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  check(await waitFor("suspension", (e) => e.event === "appSuspended", 1000), "a hidden page suspends the game");
  await storageSettled();
  await setHidden(false);
  check(await waitFor("resumption", (e) => e.event === "appResumed", 2000), "showing the page resumes it");

  // 6. Reload: what was saved is still there, and PLAY no longer asks how to steer.
  await storageSettled();
  const before = await files();
  check(Object.keys(before).length > 0, `records were saved (${Object.keys(before).join(", ")})`);
  await page.reload();
  await waitFor("main menu after the reload", entered("PreGameState"), menuBudgetMs + 2000);
  // Files first, then the saves the trace names: a record written in between is named.
  const after = await files();
  const resaved = new Set((await trace()).filter((e) => e.event === "save").map((e) => e.key));
  const kept = Object.keys(before).filter((name) => !resaved.has(name));
  for (const name of Object.keys(before)) check(name in after, `record ${name} survived the reload`);
  for (const name of kept) check(after[name] === before[name], `record ${name} is unchanged after the reload`);
  check(kept.includes("fv_input"), "the steering choice came back from storage");
  await waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
  await page.waitForTimeout(600);
  await tap(0.5, 0.42);
  await waitFor("run after the reload", entered("PlayGameState"), 3000);
  check(!(await trace()).some(entered("InputSelectState")), "PLAY goes straight to the slope: the choice was kept");

  // 7. A whole run: nobody steers, so the skier soon meets something; the results screen
  //    follows. Whatever the run saved (coins, records) comes back after another reload.
  const sessionStart = (await trace()).length;
  await waitFor("the end of the run", (e) => e.event === "playerDead", 120000);
  await waitFor("results screen", entered("PostGameState"), 20000);
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shots, "results.png") });
  check(true, "the run ended on the results screen");
  await storageSettled();
  const runSaves = new Set((await trace()).slice(sessionStart).filter((e) => e.event === "save").map((e) => e.key));
  const afterRun = await files();
  await page.reload();
  await waitFor("main menu after the second reload", entered("PreGameState"), menuBudgetMs + 2000);
  const afterSecond = await files();
  const resavedAgain = new Set((await trace()).filter((e) => e.event === "save").map((e) => e.key));
  const fromRun = [...runSaves].filter((name) => !resavedAgain.has(name) && name in afterRun);
  if (fromRun.length === 0) console.log("note: this run saved no records of its own");
  for (const name of fromRun) check(afterSecond[name] === afterRun[name], `record ${name} from the run came back unchanged`);

  // 8. A browser without WebGL2 gets a plain message instead of a broken game.
  const bare = await context.newPage();
  await bare.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  await bare.goto(base);
  await bare.waitForTimeout(500);
  const message = await bare.evaluate(() => ({
    shown: !document.getElementById("nowebgl").hidden,
    text: document.getElementById("nowebgl").innerText,
    started: typeof Module !== "undefined" && !!Module.calledRun,
  }));
  await bare.screenshot({ path: join(shots, "no-webgl2.png") });
  await bare.close();
  check(message.shown && /WebGL2/.test(message.text) && !message.started,
        "without WebGL2 the page says so and the game does not start");

  // 9. On a slow connection the loading bar fills as the data arrives.
  const slow = await context.newPage();
  const network = await context.newCDPSession(slow);
  await network.send("Network.enable");
  await network.send("Network.emulateNetworkConditions", {
    offline: false, latency: 20, downloadThroughput: 600 * 1024, uploadThroughput: 600 * 1024,
  });
  await slow.goto(base, { waitUntil: "commit" });
  let bar = null;
  for (let i = 0; i < 100 && !(bar && bar.percent >= 20); ++i) {
    await slow.waitForTimeout(100);
    bar = await slow.evaluate(() => ({
      shown: !document.getElementById("loading").hidden,
      percent: parseFloat(document.getElementById("fill").style.width) || 0,
    }));
  }
  await slow.screenshot({ path: join(shots, "loading.png") });
  await slow.close();
  check(bar && bar.shown && bar.percent > 0 && bar.percent < 100, `the loading bar shows the download (${bar && bar.percent}%)`);

  // 10. Back on the menu asks whether to leave; yes ends the game, and the page says so.
  await waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
  await page.keyboard.press("Escape");
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shots, "exit-prompt.png") });
  await tap(0.305, 0.629);
  await waitFor("quit", (e) => e.event === "quit", 3000).catch(() => fail("the exit prompt did not end the game"));
  await page.waitForTimeout(300);
  check(await page.evaluate(() => !document.getElementById("stopped").hidden), "leaving the game shows the page's goodbye");

  check(problems.length === 0, `the console has no errors${problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} catch (error) {
  if (!process.exitCode) console.error(`FAIL: ${error.message}`);
  process.exitCode = 1;
  // What the game did last, to see where it stood.
  const recent = (await lastTrace().catch(() => [])).filter((e) => !/wallSegment|pieceLaid/.test(e.event)).slice(-15);
  if (recent.length) console.error(`the trace ended with:\n  ${recent.map((e) => JSON.stringify(e)).join("\n  ")}`);
  if (problems.length) console.error(problems.join("\n"));
} finally {
  await browser.close();
  server.close();
}
