// The web build in a real browser: headless chromium with touch, driven like a player.
//
//   node tests/web/browser_test.mjs
//
// Environment: SLOPES_WEB_OUT (the folder with slopes.html), SLOPES_CHROMIUM (the
// browser binary), SLOPES_WEB_SHOTS (where the screenshots go), SLOPES_WEB_MODULES
// (web/node_modules), SLOPES_DESKTOP_MENU (optional: the desktop build's picture of the
// same menu, to compare with). Prints what it measured, the download budgets among it;
// exits 1 on the first failed check.
//
// The page is served from a copy of the build's folder, so that a new build can be
// served over it halfway (the service worker's update).
import { createRequire } from "node:module";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { decodePng } from "../../web/png.mjs";
import { serve } from "../../web/serve.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require(resolve(process.env.SLOPES_WEB_MODULES, "playwright-core"));

const out = process.env.SLOPES_WEB_OUT;
const shots = process.env.SLOPES_WEB_SHOTS;
const width = 720;
const height = 1280;
// What the page promises a player: the menu within 2 s on this machine and within 10 s
// on a slow phone connection, and a reload that moves less than 100 KB. The first two
// are printed beside their budgets; a busy machine can miss them, so only a clear miss
// (the guards) fails the test. The reload's size does not depend on the machine.
const menuBudgetMs = 2000;
const menuGuardMs = 3000;
const slowMenuBudgetMs = 10000;
const slowMenuGuardMs = 15000;
const reloadBudgetBytes = 100 * 1024;
const slowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const minFps = Number(process.env.SLOPES_WEB_MIN_FPS || 30);  // lower it by hand on a machine busy with other work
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
// `skip` (fractions of the picture: x0, y0, x1, y1) is left out: what moves with the clock.
function differingShare(a, b, tolerance, skip = null) {
  if (a.w !== b.w || a.h !== b.h) return 1;
  let differing = 0;
  for (let i = 0; i < a.w * a.h; ++i) {
    if (skip) {
      const x = (i % a.w) / a.w, y = Math.floor(i / a.w) / a.h;
      if (x >= skip[0] && x <= skip[2] && y >= skip[1] && y <= skip[3]) continue;
    }
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return differing / (a.w * a.h);
}

// What a page moved over the network: bytes on the wire per response, and how each came.
function watchNetwork(cdp) {
  const byId = new Map();
  const seen = [];
  cdp.on("Network.responseReceived", (e) => {
    byId.set(e.requestId, {
      url: e.response.url, status: e.response.status, encoding: (e.response.headers["content-encoding"] || e.response.headers["Content-Encoding"] || ""),
      fromWorker: !!e.response.fromServiceWorker, fromCache: !!e.response.fromDiskCache, bytes: 0,
    });
  });
  cdp.on("Network.loadingFinished", (e) => {
    const r = byId.get(e.requestId);
    if (!r) return;
    r.bytes = e.encodedDataLength;
    seen.push(r);
  });
  return {
    reset() { seen.length = 0; },
    responses: () => seen.slice(),
    // Bytes the network carried: a service worker's answer comes from its cache.
    bytes: () => seen.reduce((n, r) => n + (r.fromWorker ? 0 : r.bytes), 0),
  };
}

const name = (url) => new URL(url).pathname.split("/").pop() || "slopes.html";
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The served copy of the build (see the top).
const served = mkdtempSync(join(tmpdir(), "slopes-web-"));
for (const file of readdirSync(out))
  if (/\.(html|js|wasm|data|webmanifest|png)(\.br|\.gz)?$/.test(file)) cpSync(join(out, file), join(served, file));

const server = await serve(served);
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/slopes.html`;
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

// A phone's extras, watched: the wake lock and vibration the page asks for (headless
// chromium grants neither), and full-screen requests (passed on to the browser).
const phoneWatch = () => {
  window.slopesWake = [];
  window.slopesVibrations = [];
  window.slopesFullscreenAsked = 0;
  Object.defineProperty(navigator, "wakeLock", {
    configurable: true,
    value: {
      request(type) {
        slopesWake.push("request");
        const sentinel = new EventTarget();
        sentinel.type = type;
        sentinel.released = false;
        sentinel.release = () => {
          if (!sentinel.released) {
            sentinel.released = true;
            slopesWake.push("release");
            sentinel.dispatchEvent(new Event("release"));
          }
          return Promise.resolve();
        };
        return Promise.resolve(sentinel);
      },
    },
  });
  navigator.vibrate = (pattern) => {
    slopesVibrations.push(pattern);
    return true;
  };
  const ask = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...rest) {
    ++slopesFullscreenAsked;
    return ask.apply(this, rest);
  };
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    window.slopesPersistAsked = 0;
    navigator.storage.persist = () => {
      ++window.slopesPersistAsked;
      return persist();
    };
  }
};

const problems = [];
let lastTrace = async () => [];

// One page of the game, with the trace it writes (?trace) and a player's hands.
function gamePage(page, pageWidth = width, pageHeight = height) {
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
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
  // The first event after the first `since` ones that matches.
  const waitFor = async (what, predicate, ms, since = 0) => {
    const end = Date.now() + ms;
    for (;;) {
      const hit = (await trace()).slice(since).find(predicate);
      if (hit) return hit;
      if (Date.now() > end) fail(`no ${what} within ${ms} ms`);
      await page.waitForTimeout(40);
    }
  };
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
  return {
    page, trace, waitFor, files, storageSettled,
    tap: (fx, fy) => page.touchscreen.tap(Math.round(fx * pageWidth), Math.round(fy * pageHeight)),
    frames: () => page.evaluate(() => Module._slopes_frame_count()),
  };
}
const entered = (state) => (e) => e.event === "enter" && e.state === state;

try {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await context.addInitScript(phoneWatch);
  const page = await context.newPage();
  const game = gamePage(page);
  const { trace, waitFor, tap, frames, files, storageSettled } = game;
  lastTrace = trace;
  const touch = await context.newCDPSession(page);
  await touch.send("Network.enable");
  const network = watchNetwork(touch);
  const finger = (type, x, y) =>
    touch.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x: Math.round(x), y: Math.round(y), id: 1 }],
    });

  // 1. A first visit: the menu comes up quickly; the splash leaves after its 3 s. What
  //    moved, and how, is printed.
  const started = Date.now();
  await page.goto(`${base}?trace&seed=11`);
  await waitFor("main menu", entered("PreGameState"), menuGuardMs + 2000);
  const menuMs = Date.now() - started;
  console.log(`budget: first menu on loopback ${menuMs} ms (budget ${menuBudgetMs} ms: ${menuMs <= menuBudgetMs ? "within" : "OVER"})`);
  check(menuMs <= menuGuardMs, `the menu is up within ${menuGuardMs} ms`);
  const firstVisit = network.responses();
  for (const r of firstVisit.filter((r) => /slopes\.(html|js|wasm|data)$/.test(name(r.url))))
    console.log(`on the wire: ${name(r.url)} ${r.bytes} bytes${r.encoding ? " as " + r.encoding : ""}`);
  console.log(`on the wire: the first visit moved ${kb(network.bytes())} in ${firstVisit.length} responses`);
  for (const file of ["slopes.html", "slopes.js", "slopes.wasm", "slopes.data"]) {
    const r = firstVisit.find((x) => name(x.url) === file);
    check(r && (r.encoding === "br" || r.encoding === "gzip"), `${file} arrives compressed (${r && r.encoding})`);
  }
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
    // The player's character turns between the title and PLAY with the clock (game time on the
    // desktop's fixed step, real time here), so its box is left out.
    const turningCharacter = [0.3, 0.17, 0.7, 0.37];
    const share = differingShare(decodePng(menuShot), decodePng(readFileSync(process.env.SLOPES_DESKTOP_MENU)), 16,
                                 turningCharacter);
    check(share < 0.001, `the menu looks as on the desktop (${(100 * share).toFixed(3)}% of pixels differ by more than 16 levels)`);
  }
  check(await page.evaluate(() => Module.slopesSaves.state === "stored" && window.slopesPersistAsked === 1),
        "saves are stored, and the page asked the browser to keep them (navigator.storage.persist)");

  // 2. PLAY, then the steering choice a first start asks for: drag. The first tap on a
  //    phone asks for full screen.
  await tap(0.5, 0.42);
  await waitFor("steering choice", entered("InputSelectState"), 3000);
  check(await page.evaluate(() => window.slopesFullscreenAsked === 1), "the first tap on a phone asks for full screen");
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, "steering-choice.png") });
  await tap(0.5, 0.42);
  await waitFor("run", entered("PlayGameState"), 3000);
  const savedChoice = await waitFor("saved steering choice", (e) => e.event === "save" && e.key === "fv_input", 2000);
  check(savedChoice, "the steering choice is saved");
  check(await page.evaluate(() => window.slopesFullscreenAsked === 1), "full screen is asked for once, not at every tap");

  // 3. Escape pauses the run; the browser's back gesture is back too, and closes the pause.
  //    The screen stays on while the run is skied, not while it is paused.
  await waitFor("the start of the round", (e) => e.event === "roundStartedEvent", 8000);
  check(await page.evaluate(() => Module.slopesWakeLock.wanted && !!Module.slopesWakeLock.sentinel),
        "a run holds a screen wake lock");
  await page.keyboard.press("Escape");
  check(await waitFor("pause on Escape", entered("PauseGameState"), 3000), "Escape pauses the run");
  await page.waitForTimeout(300);
  check(await page.evaluate(() => !Module.slopesWakeLock.wanted && !Module.slopesWakeLock.sentinel &&
                                  slopesWake.join(",") === "request,release"),
        "pausing lets the wake lock go");
  const pausedAt = (await trace()).length;
  await page.goBack({ waitUntil: "commit", timeout: 3000 }).catch(() => {});
  await waitFor("resume on back", (e) => e.event === "exit" && e.state === "PauseGameState", 3000);
  await page.waitForTimeout(800);  // the game counts back in
  check(page.url().startsWith(base), "the browser's back closes the pause and stays on the game's page");
  await waitFor("the run going on after the pause", (e) => e.event === "gameResumedEvent", 5000, pausedAt);
  await page.waitForTimeout(100);
  check(await page.evaluate(() => Module.slopesWakeLock.wanted && !!Module.slopesWakeLock.sentinel),
        "resuming takes the wake lock again");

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
  const hiddenAt = (await trace()).length;
  await setHidden(true);
  check(await waitFor("suspension", (e) => e.event === "appSuspended", 1000, hiddenAt), "a hidden page suspends the game");
  await storageSettled();
  await setHidden(false);
  check(await waitFor("resumption", (e) => e.event === "appResumed", 2000, hiddenAt), "showing the page resumes it");

  // 6. Reload: what was saved is still there, and PLAY no longer asks how to steer. The
  //    reload comes from the service worker's cache; one that asks the server instead
  //    (no worker) is measured further down.
  await storageSettled();
  const before = await files();
  check(Object.keys(before).length > 0, `records were saved (${Object.keys(before).join(", ")})`);
  check(await page.evaluate(async () => !!(await navigator.serviceWorker.ready).active &&
                                        !!navigator.serviceWorker.controller),
        "the service worker is installed and serves the page");
  network.reset();
  await page.reload();
  await waitFor("main menu after the reload", entered("PreGameState"), menuGuardMs + 2000);
  const reloadBytes = network.bytes();
  console.log(`budget: a reload with the service worker moved ${kb(reloadBytes)} (budget ${kb(reloadBudgetBytes)}: ${reloadBytes < reloadBudgetBytes ? "within" : "OVER"})`);
  check(reloadBytes < reloadBudgetBytes, `a reload downloads less than ${kb(reloadBudgetBytes)}`);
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

  // 7. Early in that run the browser takes the WebGL context away: the game pauses and
  //    waits; when it comes back, everything is drawn again from what the game holds
  //    (nothing is fetched), and the run goes on where it was.
  await waitFor("the start of the round after the reload", (e) => e.event === "roundStartedEvent", 8000);
  await page.waitForTimeout(300);
  const lostAt = (await trace()).length;
  network.reset();
  await page.evaluate(() => {
    window.slopesLoseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
    slopesLoseContext.loseContext();
  });
  await waitFor("the context loss", (e) => e.event === "contextLost", 2000);
  await waitFor("suspension on the context loss", (e) => e.event === "appSuspended", 2000, lostAt);
  const heldFrames = await frames();
  await page.waitForTimeout(500);
  check((await frames()) === heldFrames, "no frames run while the context is lost");
  await page.evaluate(() => slopesLoseContext.restoreContext());
  await waitFor("the context's return", (e) => e.event === "contextRestored", 3000, lostAt);
  await waitFor("resumption after the context's return", (e) => e.event === "appResumed", 3000, lostAt);
  await page.waitForTimeout(700);
  const restoredShot = await page.screenshot({ path: join(shots, "context-restored.png") });
  const restored = colourStats(restoredShot);
  check(restored.colours > 200 && restored.topShare < 0.95,
        `after the context came back the slope is drawn again (${restored.colours} colours)`);
  check((await frames()) > heldFrames + 10, "frames run again after the context came back");
  check(network.responses().every((r) => !/slopes\.(wasm|data|js)$/.test(name(r.url))),
        "nothing was fetched again to rebuild the picture");
  const afterLoss = (await trace()).slice(lostAt);
  check(afterLoss.some(entered("PauseGameState")) && !afterLoss.some((e) => e.event === "playerDead"),
        "the context loss paused the run");
  await page.keyboard.press("Escape");
  await waitFor("the run resumed after the context loss", (e) => e.event === "exit" && e.state === "PauseGameState",
                3000, lostAt);
  await page.waitForTimeout(800);


  // 8. A whole run: nobody steers, so the skier soon meets something, and the phone
  //    buzzes; the results screen follows. Whatever the run saved (coins, records) comes
  //    back after another reload.
  const sessionStart = (await trace()).length;
  await waitFor("the end of the run", (e) => e.event === "playerDead", 120000);
  await page.waitForTimeout(200);
  check(await page.evaluate(() => slopesVibrations.length === 1 && slopesVibrations[0] > 0 && slopesVibrations[0] <= 200),
        "the crash buzzes the phone once, briefly");
  await waitFor("results screen", entered("PostGameState"), 20000);
  check(await page.evaluate(() => !Module.slopesWakeLock.wanted), "the finished run lets the wake lock go");
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shots, "results.png") });
  check(true, "the run ended on the results screen");
  await storageSettled();
  const runSaves = new Set((await trace()).slice(sessionStart).filter((e) => e.event === "save").map((e) => e.key));
  const afterRun = await files();
  await page.reload();
  await waitFor("main menu after the second reload", entered("PreGameState"), menuGuardMs + 2000);
  const afterSecond = await files();
  const resavedAgain = new Set((await trace()).filter((e) => e.event === "save").map((e) => e.key));
  const fromRun = [...runSaves].filter((name) => !resavedAgain.has(name) && name in afterRun);
  if (fromRun.length === 0) console.log("note: this run saved no records of its own");
  for (const name of fromRun) check(afterSecond[name] === afterRun[name], `record ${name} from the run came back unchanged`);

  // 9. A second tab while this one plays: it waits, saying why, and writes nothing, so
  //    neither tab's saves are lost. (Before, each tab's commit replaced the whole store.)
  await storageSettled();
  const ownRecords = await files();
  const second = await context.newPage();
  const other = gamePage(second);
  await second.goto(`${base}?trace&seed=12`);
  await second.waitForTimeout(1500);
  const waiting = await second.evaluate(() => ({
    shown: !document.getElementById("elsewhere").hidden,
    text: document.getElementById("elsewhere").innerText,
    started: typeof Module !== "undefined" && !!Module.calledRun,
  }));
  await second.screenshot({ path: join(shots, "second-tab.png") });
  check(waiting.shown && /already open/.test(waiting.text) && !waiting.started,
        "a second tab does not start the game while the first plays, and says why");

  // 10. Back on the menu asks whether to leave; yes ends the game, the page says so, and
  //     the browser's back now leaves the page. The waiting tab starts then, with every
  //     record the first one saved.
  await page.bringToFront();  // the second tab came to the front; the first one is played again
  await waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
  await page.keyboard.press("Escape");
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shots, "exit-prompt.png") });
  await tap(0.305, 0.629);
  await waitFor("quit", (e) => e.event === "quit", 3000).catch(() => fail("the exit prompt did not end the game"));
  await page.waitForTimeout(300);
  check(await page.evaluate(() => !document.getElementById("stopped").hidden), "leaving the game shows the page's goodbye");
  await page.goBack({ waitUntil: "commit", timeout: 3000 }).catch(() => {});
  for (let i = 0; i < 50 && page.url().startsWith(origin); ++i) await page.waitForTimeout(40);
  check(!page.url().startsWith(origin), `after quitting, back leaves the game's page (now at ${page.url()})`);

  await other.waitFor("main menu in the second tab", entered("PreGameState"), 8000);
  const inherited = await other.files();
  for (const [record, bytes] of Object.entries(ownRecords))
    check(inherited[record] === bytes, `the second tab starts with record ${record} as the first tab saved it`);

  // 11. Offline: the service worker holds this build, so the game starts and plays with
  //     no network at all.
  await second.bringToFront();
  await context.setOffline(true);
  await second.reload();
  await other.waitFor("main menu offline", entered("PreGameState"), menuGuardMs + 3000);
  await other.waitFor("splash removal offline", (e) => e.event === "splashRemovedEvent", 8000);
  await second.waitForTimeout(600);
  await other.tap(0.5, 0.42);
  await other.waitFor("a run offline", entered("PlayGameState"), 3000);
  await other.waitFor("the round offline", (e) => e.event === "roundStartedEvent", 8000);
  await second.waitForTimeout(500);
  await second.screenshot({ path: join(shots, "offline-run.png") });
  check(colourStats(await second.screenshot()).colours > 200, "offline, the game starts and a run is skied");
  await context.setOffline(false);

  // 12. A new build on the server: the worker fetches it whole into a cache of its own,
  //     drops the old one after, and the next load is the new build.
  const oldCaches = await second.evaluate(() => caches.keys());
  const worker = readFileSync(join(served, "sw.js"), "utf8");
  const oldBuild = /const BUILD = "([^"]+)"/.exec(worker)[1];
  check(oldCaches.length === 1 && oldCaches[0] === `slopes-${oldBuild}`, `one offline cache, this build's (${oldCaches})`);
  const newBuild = "0123456789abcdef";
  for (const suffix of ["", ".br", ".gz"]) {
    rmSync(join(served, "sw.js" + suffix), { force: true });
    rmSync(join(served, "slopes.html" + suffix), { force: true });
  }
  writeFileSync(join(served, "sw.js"), worker.replace(oldBuild, newBuild));
  writeFileSync(join(served, "slopes.html"),
                readFileSync(join(out, "slopes.html"), "utf8").replace("<title>Slopes</title>", "<title>Slopes</title><!-- the next build -->"));
  await second.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  let cacheNames = [];
  for (let i = 0; i < 100; ++i) {
    cacheNames = await second.evaluate(() => caches.keys());
    if (cacheNames.length === 1 && cacheNames[0] === `slopes-${newBuild}`) break;
    await second.waitForTimeout(100);
  }
  check(cacheNames.length === 1 && cacheNames[0] === `slopes-${newBuild}`, `the new build's cache replaced the old one (${cacheNames})`);
  await second.reload();
  await other.waitFor("main menu of the new build", entered("PreGameState"), menuGuardMs + 3000);
  check((await second.content()).includes("the next build"), "the next load is the new build");

  // The sound switched off in the options: a crash no longer buzzes.
  await other.waitFor("splash removal in the new build", (e) => e.event === "splashRemovedEvent", 8000);
  await second.waitForTimeout(600);
  const optionsAt = (await other.trace()).length;
  await other.tap(0.5, 0.79);
  await other.waitFor("the options", entered("OptionsState"), 3000, optionsAt);
  await second.waitForTimeout(400);
  await other.tap(0.5, 0.28);
  await other.waitFor("the sound switch saved", (e) => e.event === "save", 3000, optionsAt);
  await second.keyboard.press("Escape");
  await other.waitFor("the menu again", entered("PreGameState"), 3000, optionsAt);
  await second.waitForTimeout(600);
  await other.tap(0.5, 0.42);
  await other.waitFor("a run without sound", entered("PlayGameState"), 3000, optionsAt);
  await other.waitFor("the end of the run without sound", (e) => e.event === "playerDead", 120000, optionsAt);
  await second.waitForTimeout(300);
  check(await second.evaluate(() => slopesVibrations.length === 0), "with the sound off, the crash does not buzz");
  await second.close();
  await page.close();
  await context.close();

  // 13. Saves that cannot be kept: the game still starts and plays, and the page tells
  //     the player once, in the game's words. A table of browsers: none, refused, full.
  const storageCases = [
    { label: "no IndexedDB (a private window)", state: "memory", shot: "storage-none.png",
      script: () => { Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined }); } },
    { label: "IndexedDB refused (SecurityError)", state: "memory", shot: null,
      script: () => {
        IDBFactory.prototype.open = () => { throw new DOMException("Access to storage is not allowed.", "SecurityError"); };
      } },
    { label: "storage full (QuotaExceededError)", state: "failing", shot: "storage-warning.png",
      script: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...rest) {
          const request = put.apply(this, rest);
          const transaction = this.transaction;
          Object.defineProperty(transaction, "error", {
            configurable: true, value: new DOMException("The quota has been exceeded.", "QuotaExceededError"),
          });
          setTimeout(() => { try { transaction.abort(); } catch (e) {} }, 0);
          return request;
        };
      } },
  ];
  for (const c of storageCases) {
    const ctx = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    await ctx.addInitScript(c.script);
    const p = await ctx.newPage();
    const g = gamePage(p);
    const warnings = [];
    p.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
    await p.goto(`${base}?trace&seed=11`);
    await g.waitFor(`main menu with ${c.label}`, entered("PreGameState"), 8000);
    if (c.shot && c.state === "memory") await p.screenshot({ path: join(shots, c.shot) });
    await g.waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
    await p.waitForTimeout(300);
    await g.tap(0.5, 0.42);
    await g.waitFor("steering choice", entered("InputSelectState"), 3000);
    await p.waitForTimeout(300);
    await g.tap(0.5, 0.42);
    await g.waitFor("run", entered("PlayGameState"), 3000);
    await g.waitFor("a save", (e) => e.event === "save", 3000);
    await p.waitForTimeout(500);
    const seen = await p.evaluate(() => ({
      state: Module.slopesSaves.state, error: Module.slopesSaves.error, busy: Module._slopes_storage_busy(),
      notice: document.getElementById("notice").textContent,
      shown: window.slopesNoticesShown || [],
    }));
    if (c.shot && c.state === "failing") await p.screenshot({ path: join(shots, c.shot) });
    check(seen.state === c.state, `${c.label}: the saves are ${c.state === "memory" ? "kept in memory" : "seen failing"} (${seen.state}, ${seen.error})`);
    check(/PROGRESS/.test(seen.notice) && /page closes/.test(seen.notice) && seen.shown.length === 1,
          `${c.label}: the player is told once that progress is not kept ("${seen.notice.replace(/\s+/g, " ")}")`);
    if (c.state === "failing") {
      check(seen.busy === 1, "storage full: the page's script sees the records as not stored yet");
      check(warnings.some((w) => /refused to store the saves \(QuotaExceededError\)/.test(w)), "storage full: the console says why");
    }
    check((await g.trace()).some(entered("PlayGameState")), `${c.label}: the game plays on`);
    await ctx.close();
  }

  // 13b. The same guard in a browser without Web Locks (a BroadcastChannel between tabs):
  //      the second tab waits, and starts when the first one closes.
  {
    const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, serviceWorkers: "block" });
    await ctx.addInitScript(() => Object.defineProperty(navigator, "locks", { configurable: true, get: () => undefined }));
    const first = gamePage(await ctx.newPage(), 360, 640);
    await first.page.goto(`${base}?trace&seed=11`);
    await first.waitFor("main menu in the first tab", entered("PreGameState"), 8000);
    const next = gamePage(await ctx.newPage(), 360, 640);
    await next.page.goto(`${base}?trace&seed=11`);
    await next.page.waitForTimeout(1000);
    check(await next.page.evaluate(() => !document.getElementById("elsewhere").hidden && !(window.Module && Module.calledRun)),
          "without Web Locks, a second tab still waits while the first plays");
    await first.page.close();
    await next.page.bringToFront();
    await next.waitFor("main menu once the first tab closed", entered("PreGameState"), 8000);
    check(true, "without Web Locks, the waiting tab starts when the first one closes");
    await ctx.close();
  }

  // 14. Page options: what the game takes is passed on, what it does not is refused
  //     aloud. (A table: address, the seed the game uses, the bot, what is refused.)
  const optionCases = [
    { query: "seed=18446744073709551615&bot=0", seed: "18446744073709551615", bot: false, refused: [] },
    { query: "seed=abc&bot=maybe&colour=red", seed: null, bot: false, refused: ["seed=abc", "bot=maybe", "colour"] },
    { query: "seed=18446744073709551616&bot=1", seed: null, bot: true, refused: ["seed=18446744073709551616"] },
    { query: "seed=007&bot", seed: "7", bot: true, refused: [] },
  ];
  {
    const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, serviceWorkers: "block" });
    for (const c of optionCases) {
      const p = await ctx.newPage();
      const warnings = [];
      p.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
      p.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
      await p.goto(`${base}?trace&${c.query}`);
      let launch = null;
      for (let i = 0; i < 100 && !launch; ++i) {
        await p.waitForTimeout(50);
        launch = await p.evaluate(() => {
          if (!window.Module || !Module.calledRun) return null;
          Module._slopes_flush_trace();
          try {
            const text = FS.readFile("/tmp/slopes-trace.jsonl", { encoding: "utf8" });
            const line = text.split("\n").find((l) => l.includes('"event":"launch"'));
            return line ? { line, args: Module.arguments } : null;
          } catch (e) {
            return null;
          }
        });
      }
      check(launch, `?${c.query}: the game starts`);
      const seed = /"seed":(\d+)/.exec(launch.line)[1];
      if (c.seed) check(seed === c.seed, `?${c.query}: the game's seed is ${c.seed} (${seed})`);
      else check(!launch.args.includes("--seed"), `?${c.query}: no seed is passed, the game picks one (${seed})`);
      check(launch.args.includes("--bot") === c.bot, `?${c.query}: the autopilot is ${c.bot ? "on" : "off"}`);
      const refusals = warnings.filter((w) => w.includes("page option refused"));
      check(refusals.length === c.refused.length && c.refused.every((r) => refusals.some((w) => w.includes(r))),
            `?${c.query}: refused on the console: ${refusals.length ? refusals.join("; ") : "nothing"}`);
      await p.close();
    }
    await ctx.close();
  }

  // 15. A phone held sideways is asked to turn; a desktop window keeps the 9:16 column.
  {
    const phone = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const p = await phone.newPage();
    const g = gamePage(p, 1280, 720);
    await p.goto(`${base}?trace&seed=11`);
    await g.waitFor("main menu sideways", entered("PreGameState"), 8000);
    await p.waitForTimeout(800);
    await p.screenshot({ path: join(shots, "landscape-hint.png") });
    const hint = await p.evaluate(() => ({
      shown: !document.getElementById("turn").hidden, text: document.getElementById("turn").innerText,
    }));
    check(hint.shown && /TURN YOUR PHONE/.test(hint.text), "a phone held sideways shows the hint to turn it");
    await p.setViewportSize({ width: 720, height: 1280 });
    await p.waitForTimeout(300);
    check(await p.evaluate(() => document.getElementById("turn").hidden), "turned upright, the hint goes");
    await phone.close();

    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: "block" });
    await desk.addInitScript(phoneWatch);
    const d = await desk.newPage();
    const dg = gamePage(d, 1280, 720);
    await d.goto(`${base}?trace&seed=11`);
    await dg.waitFor("main menu on a desktop", entered("PreGameState"), 8000);
    await d.mouse.click(640, 300);
    await d.waitForTimeout(300);
    const desktop = await d.evaluate(() => ({
      hint: !document.getElementById("turn").hidden, column: document.getElementById("column").clientWidth,
      fullscreen: window.slopesFullscreenAsked,
    }));
    check(!desktop.hint && desktop.column === Math.floor(720 * 9 / 16),
          `a desktop window keeps the 9:16 column (${desktop.column} px wide) and shows no hint`);
    check(desktop.fullscreen === 0, "a click on a desktop does not ask for full screen");
    await desk.close();
  }

  // 16. Installable: the manifest names the game and its icons, made from the game's
  //     own picture, at the sizes phones use; the favicon is one of them. The picture
  //     shows the icon as a phone's home screen would.
  {
    const ctx = await browser.newContext({ viewport: { width: 360, height: 400 }, serviceWorkers: "block" });
    const p = await ctx.newPage();
    const manifestResponse = await p.goto(`${origin}/manifest.webmanifest`);
    const manifest = await manifestResponse.json();
    check(manifest.name === "Slopes" && manifest.display === "standalone" && manifest.orientation === "portrait" &&
          /^#[0-9a-f]{6}$/.test(manifest.theme_color) && manifest.start_url,
          "the manifest names the game, opens standalone, upright, with a theme colour");
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose !== "maskable");
      check(icon, `the manifest has a ${size}x${size} icon`);
      const png = decodePng(readFileSync(join(served, icon.src)));
      const stats = colourStats(readFileSync(join(served, icon.src)));
      check(png.w === size && png.h === size && stats.colours > 100, `${icon.src} is ${png.w}x${png.h}, a picture (${stats.colours} colours)`);
    }
    check(manifest.icons.some((i) => i.purpose === "maskable"), "the manifest has a maskable icon");
    const html = await (await p.request.get(base)).text();
    const favicon = new URL(/<link rel="icon"[^>]*href="([^"]+)"/.exec(html)[1], base).href;
    const faviconResponse = await p.request.get(favicon);
    check(faviconResponse.ok() && faviconResponse.headers()["content-type"] === "image/png", `the favicon is a PNG (${name(favicon)})`);
    await p.goto(`${origin}/manifest.webmanifest`);
    await p.setContent(`<body style="margin:0;height:100vh;background:linear-gradient(#2b4f7e,#16263d);font-family:sans-serif">
      <div style="display:grid;grid-template-columns:repeat(4,72px);gap:26px 14px;padding:40px 20px">
        ${["#8ab17d", "#e76f51", "#2a9d8f"].map((c) => `<div style="text-align:center;color:#fff;font-size:12px"><div style="width:64px;height:64px;border-radius:16px;background:${c};margin:0 auto 6px"></div>App</div>`).join("")}
        <div style="text-align:center;color:#fff;font-size:12px"><img src="${manifest.icons[0].src}" style="width:64px;height:64px;border-radius:16px;display:block;margin:0 auto 6px">${manifest.short_name}</div>
      </div></body>`);
    await p.waitForTimeout(200);
    await p.screenshot({ path: join(shots, "manifest-icon.png") });
    await ctx.close();
  }

  // 17. A browser without WebGL2 gets a plain message instead of a broken game.
  {
    const ctx = await browser.newContext({ viewport: { width, height }, serviceWorkers: "block" });
    const bare = await ctx.newPage();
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
    await ctx.close();
    check(message.shown && /WebGL2/.test(message.text) && !message.started,
          "without WebGL2 the page says so and the game does not start");
  }

  // 18. A first visit on a slow phone connection (1.6 Mbit/s, 150 ms): the loading bar
  //     fills as the data arrives, and the menu is up within its budget. Then a reload
  //     of a browser that only has its HTTP cache (no service worker) asks, and is
  //     answered "not modified".
  {
    const ctx = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const slow = await ctx.newPage();
    const g = gamePage(slow);
    const cdp = await ctx.newCDPSession(slow);
    await cdp.send("Network.enable");
    const wire = watchNetwork(cdp);
    await cdp.send("Network.emulateNetworkConditions", slowLink);
    const slowStart = Date.now();
    await slow.goto(`${base}?trace&seed=11`, { waitUntil: "commit" });
    let bar = null;
    for (let i = 0; i < 100 && !(bar && bar.percent >= 20); ++i) {
      await slow.waitForTimeout(100);
      bar = await slow.evaluate(() => ({
        shown: !document.getElementById("loading").hidden,
        percent: parseFloat(document.getElementById("fill").style.width) || 0,
      }));
    }
    await slow.screenshot({ path: join(shots, "loading.png") });
    check(bar && bar.shown && bar.percent > 0 && bar.percent < 100, `the loading bar shows the download (${bar && bar.percent}%)`);
    await g.waitFor("main menu on a slow link", entered("PreGameState"), slowMenuGuardMs + 5000);
    const slowMs = Date.now() - slowStart;
    console.log(`budget: first menu at 1.6 Mbit/s and 150 ms ${slowMs} ms (budget ${slowMenuBudgetMs} ms: ${slowMs <= slowMenuBudgetMs ? "within" : "OVER"}), ${kb(wire.bytes())} on the wire`);
    check(slowMs <= slowMenuGuardMs, `on a slow link the menu is up within ${slowMenuGuardMs} ms`);
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    wire.reset();
    await slow.reload();
    await g.waitFor("main menu after a reload from the HTTP cache", entered("PreGameState"), menuGuardMs + 3000);
    const revalidated = wire.responses().filter((r) => /slopes\.(html|js|wasm|data)$/.test(name(r.url)));
    console.log(`budget: a reload without the service worker moved ${kb(wire.bytes())} (${revalidated.map((r) => `${name(r.url)} ${r.status}`).join(", ")})`);
    // DevTools reports a revalidated file as the cached 200 it stands for; its few
    // bytes on the wire are the 304's.
    check(wire.bytes() < reloadBudgetBytes && new Set(revalidated.map((r) => name(r.url))).size === 4 &&
          revalidated.every((r) => r.status === 304 || r.bytes < 1024),
          "without the worker, a reload asks for each file and is answered 304 Not Modified");
    await ctx.close();
  }

  // 19. Play for everyone: a keyboard-only player, then a gamepad-only one (a standard pad
  //     the page's navigator.getGamepads hands over, its buttons and stick set by the test),
  //     go from the first menu through both option pages, a run, the results and back,
  //     pressing every button on the way. On the second option page the back key (Escape,
  //     the pad's B, the browser's back) steps back to the first. A system that asks for
  //     reduced motion starts the game with it on.
  {
    const padInit = () => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: "Slopes test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                    timestamp: 0, axes: [0, 0, 0, 0], buttons };
      window.slopesPad = pad;
      Object.defineProperty(navigator, "getGamepads", { configurable: true, value: () => [pad, null, null, null] });
    };
    const padIndex = { A: 0, B: 1, Start: 9, Up: 12, Down: 13, Left: 14, Right: 15 };
    const session = async (label, usePad, reducedMotion) => {
      const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: "block" });
      if (usePad) await ctx.addInitScript(padInit);
      const p = await ctx.newPage();
      if (reducedMotion) {
        const cdp = await ctx.newCDPSession(p);
        await cdp.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-reduced-motion", value: "reduce" }] });
      }
      const g = gamePage(p, 540, 960);
      lastTrace = g.trace;
      const events = async (name, since = 0) => (await g.trace()).slice(since).filter((e) => e.event === name);
      const focusNow = async () => (await events("focus")).map((e) => e.name).pop();
      const mark = async () => (await g.trace()).length;
      const padButton = async (b, down) => {
        await p.evaluate(([i, on]) => {
          slopesPad.buttons[i].pressed = on;
          slopesPad.buttons[i].value = on ? 1 : 0;
          slopesPad.timestamp = performance.now();
        }, [padIndex[b], down]);
      };
      const tap = async (b) => {
        await padButton(b, true);
        await p.waitForTimeout(90);
        await padButton(b, false);
        await p.waitForTimeout(110);
      };
      const stick = (x, y) => p.evaluate(([sx, sy]) => { slopesPad.axes[0] = sx; slopesPad.axes[1] = sy; }, [x, y]);
      const key = async (k) => {
        await p.keyboard.press(k, { delay: 60 });
        await p.waitForTimeout(140);
      };
      // The player's hands: a key or a pad button for each of these.
      const hand = usePad ? { press: () => tap("A"), back: () => tap("B"), pause: () => tap("Start"), move: tap }
                          : { press: () => key("Enter"), back: () => key("Escape"), pause: () => key("p"), move: key };
      // Moves the focus (first `pre`, then `step` as often as it takes) until it is on `name`.
      const focusTo = async (name, step, pre = [], most = 14) => {
        if ((await focusNow()) !== name) for (const m of pre) await hand.move(m);
        for (let i = 0; i < most && (await focusNow()) !== name; ++i) await hand.move(step);
        if ((await focusNow()) !== name) fail(`${label}: ${step} never brought the focus to ${name} (it is on ${await focusNow()})`);
      };
      const pressOn = async (name, step, pre = []) => {
        await focusTo(name, step, pre);
        const at = await mark();
        await hand.press();
        await g.waitFor(`${label}: a press of ${name}`, (e) => e.event === "focusPress" && e.name === name, 2000, at);
        await p.waitForTimeout(450);  // the buttons' tap cooldown
      };
      const nav = usePad ? { next: "Down", across: "Right" } : { next: "Tab", across: "Tab" };

      await p.goto(`${base}?trace&seed=11`);
      await g.waitFor(`${label}: main menu`, entered("PreGameState"), 8000);
      check(await p.evaluate(() => matchMedia("(prefers-reduced-motion: reduce)").matches) === reducedMotion,
            `${label}: the page's system ${reducedMotion ? "asks" : "does not ask"} for reduced motion`);
      const options = (await events("playOptions"))[0];
      check(options && options.reducedMotion === reducedMotion,
            `${label}: the game starts with reduced motion ${reducedMotion ? "on, as the system asks" : "off"}`);
      if (usePad) {
        const connected = await p.evaluate(() => navigator.getGamepads().filter(Boolean).length);
        check(connected === 1, "the page sees the test's pad");
      }
      await g.waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
      await p.waitForTimeout(500);

      // The menu: the first key or button only shows the focus, on PLAY.
      await hand.move(nav.next);
      await g.waitFor(`${label}: the focus on the menu`, (e) => e.event === "focus" && e.name === "PlayButton", 2000);
      await p.screenshot({ path: join(shots, `${usePad ? "pad" : "keys"}-menu-focus.png`) });
      let at = await mark();
      await pressOn("OptionsButton", usePad ? "Down" : "Shift+Tab");  // keys: round the back way to the gear
      await g.waitFor(`${label}: the options`, entered("OptionsState"), 3000, at);
      await p.waitForTimeout(500);

      // The first page, every button (toggles twice, so they end as they were).
      for (const name of ["SoundToggle", "SoundToggle", "InputModeToggle", "InputModeToggle"]) await pressOn(name, nav.next);
      // A pad goes down a row, then along it.
      await pressOn("LowQualityToggle", usePad ? "Left" : nav.next, usePad ? ["Down"] : []);
      await pressOn("HighQualityToggle", nav.across);
      await pressOn("ShadowsOnToggle", usePad ? "Left" : nav.next, usePad ? ["Down"] : []);
      await pressOn("ShadowsOffToggle", nav.across);
      // The game service's button answers with a note; the note closes by the same hand,
      // and the focus comes back to the button.
      at = await mark();
      await pressOn("SignInButton", nav.next);
      const note = await g.waitFor(`${label}: the game service's note`, (e) => e.event === "note", 2000, at);
      await g.waitFor(`${label}: the focus on the note`, (e) => e.event === "focus" && e.name === "PositiveButton", 2000, at);
      await p.waitForTimeout(400);
      await p.screenshot({ path: join(shots, `${usePad ? "pad" : "keys"}-sign-in-note.png`) });
      await pressOn("PositiveButton", nav.next);
      await g.waitFor(`${label}: the focus back on the sign-in button`, (e) => e.event === "focus" && e.name === "SignInButton", 3000, at);
      check(true, `${label}: the sign-in button's note ("${note.title}") opened and closed, and the focus came back to the button`);

      // The second page; the back key steps back to the first, not out of the options.
      const pageAt = async (page, since) =>
        g.waitFor(`${label}: option page ${page}`, (e) => e.event === "optionsPage" && e.page === page, 3000, since);
      at = await mark();
      await pressOn("MoreOptionsButton", nav.next);
      await pageAt(2, at);
      const shown = (await events("moreOptions", at)).pop();
      check(shown && shown.motion === (reducedMotion ? "REDUCED" : "FULL"), `${label}: the second page shows MOTION ${shown && shown.motion}`);
      await p.waitForTimeout(300);
      await p.screenshot({ path: join(shots, `${usePad ? "pad" : "keys"}-more-options.png`) });
      for (const [name, times] of [["ReducedMotionToggle", 2], ["TextSizeToggle", 2], ["SliderSideToggle", 3], ["HoldSteerToggle", 2]])
        for (let i = 0; i < times; ++i) await pressOn(name, nav.next);
      const backs = usePad ? [["the pad's B", () => hand.back()], ["the browser's back", () => p.goBack({ waitUntil: "commit", timeout: 3000 }).catch(() => {})]]
                           : [["Escape", () => hand.back()]];
      for (const [what, backNow] of backs) {
        at = await mark();
        if ((await events("optionsPage")).pop().page !== 2) {
          await pressOn("MoreOptionsButton", nav.next);
          await pageAt(2, at);
          await p.waitForTimeout(300);
        }
        at = await mark();
        await backNow();
        await pageAt(1, at);
        await g.waitFor(`${label}: the focus back on MORE OPTIONS`, (e) => e.event === "focus" && e.name === "MoreOptionsButton", 2000, at);
        await p.waitForTimeout(400);
        check(!(await g.trace()).slice(at).some((e) => e.event === "exit" && e.state === "OptionsState"),
              `${label}: on the second page ${what} goes back to the first, and the options stay`);
        await p.waitForTimeout(300);
      }
      at = await mark();
      await pressOn("MoreOptionsButton", nav.next);
      await pageAt(2, at);
      at = await mark();
      await pressOn("LessOptionsButton", nav.next);
      await pageAt(1, at);
      await p.waitForTimeout(300);
      at = await mark();
      await pressOn("BackButton", nav.next);
      await g.waitFor(`${label}: the menu again`, entered("PreGameState"), 3000, at);
      await p.waitForTimeout(600);

      // A run: PLAY, DRAG on a first start; steer both ways, pause and resume, then ski
      // into whatever comes.
      at = await mark();
      const up = usePad ? "Up" : nav.next;  // each screen's main button, the one the focus starts on
      await pressOn("PlayButton", up);
      await g.waitFor(`${label}: the steering choice`, entered("InputSelectState"), 3000, at);
      await p.waitForTimeout(400);
      await pressOn("DragButton", up);
      await g.waitFor(`${label}: the run`, entered("PlayGameState"), 3000, at);
      await g.waitFor(`${label}: the round`, (e) => e.event === "roundStartedEvent", 8000, at);
      await p.waitForTimeout(800);
      const steerAt = await mark();
      if (usePad) await stick(-0.8, 0.1);
      else await p.keyboard.down("ArrowLeft");
      await p.waitForTimeout(700);
      if (usePad) await stick(0, 0);
      else await p.keyboard.up("ArrowLeft");
      await p.waitForTimeout(200);
      const turns = await events("keySteer", steerAt);
      const began = turns.find((e) => e.turn === -1), ended = turns.find((e) => e.turn === 0);
      check(began && ended && began.by === (usePad ? "stick" : "keys") && ended.x < began.x - 0.5 &&
            (!usePad || (began.push < -0.5 && began.push > -1)),
            `${label}: ${usePad ? "the stick, pushed 0.8 left," : "the left arrow"} steered the skier left ` +
            `(${began && began.x.toFixed(2)} to ${ended && ended.x.toFixed(2)}${usePad && began ? `, at ${began.push.toFixed(2)} of full` : ""})`);
      at = await mark();
      await hand.pause();
      await g.waitFor(`${label}: the pause`, entered("PauseGameState"), 3000, at);
      await p.waitForTimeout(500);
      await pressOn("ResumeButton", up);
      await g.waitFor(`${label}: the run going on`, (e) => e.event === "gameResumedEvent", 6000, at);
      at = await mark();
      if (usePad) await stick(1, 0);
      else await p.keyboard.down("ArrowRight");
      await g.waitFor(`${label}: the end of the run`, (e) => e.event === "playerDead", 120000, at);
      if (usePad) await stick(0, 0);
      else await p.keyboard.up("ArrowRight");
      check((await events("keySteer", at)).some((e) => e.turn === 1 && e.by === (usePad ? "stick" : "keys")),
            `${label}: the ${usePad ? "stick" : "right arrow"} steered right into the end of the run`);
      await g.waitFor(`${label}: the results`, entered("PostGameState"), 20000, at);
      await p.waitForTimeout(1500);

      // The results: every button there (keys go round them all), the shop and back, then
      // the menu.
      const cycle = [];
      for (let i = 0; i < 16 && !usePad; ++i) {
        const now = await focusNow();
        if (cycle.includes(now)) break;
        cycle.push(now);
        await hand.move("Tab");
      }
      if (!usePad) console.log(`${label}: the results' buttons as Tab goes round: ${cycle.join(", ")}`);
      await p.screenshot({ path: join(shots, `${usePad ? "pad" : "keys"}-results.png`) });
      for (const name of ["ScoreBoardNextButton", "ScoreBoardPrevButton"])
        if (cycle.includes(name)) await pressOn(name, nav.next);
      // A note the button answers with (the leaderboard's, the ad's reward) is closed too.
      const closeNote = async (what, since, ms) => {
        const end = Date.now() + ms;
        while (Date.now() < end && !(await events("note", since)).length) await p.waitForTimeout(100);
        if (!(await events("note", since)).length) return;
        await g.waitFor(`${label}: the focus on ${what}'s note`, (e) => e.event === "focus" && e.name === "PositiveButton", 2000, since);
        await p.waitForTimeout(300);
        await pressOn("PositiveButton", nav.next);
      };
      if (cycle.includes("LeaderboardButton")) {
        at = await mark();
        await pressOn("LeaderboardButton", nav.next);
        await closeNote("the leaderboard", at, 1500);
      }
      if (cycle.includes("DoubleCoinsButton")) {
        at = await mark();
        await pressOn("DoubleCoinsButton", nav.next);
        await g.waitFor(`${label}: the pretend ad to end`, (e) => e.event === "adClosed", 20000, at);
        await closeNote("the ad", at, 1500);
        await p.waitForTimeout(500);
      }
      at = await mark();
      await pressOn("ShopButton", usePad ? "Right" : nav.next, usePad ? ["Down"] : []);
      await g.waitFor(`${label}: the shop`, entered("ShopState"), 3000, at);
      await p.waitForTimeout(600);
      at = await mark();
      await hand.back();
      await g.waitFor(`${label}: the results again`, entered("PostGameState"), 3000, at);
      await p.waitForTimeout(600);
      at = await mark();
      await pressOn("HomeButton", usePad ? "Left" : nav.next, usePad ? ["Down"] : []);
      await g.waitFor(`${label}: the menu after the results`, entered("PreGameState"), 3000, at);
      await p.waitForTimeout(600);
      at = await mark();
      await pressOn("PlayButton", up);
      await g.waitFor(`${label}: a second run, straight from PLAY`, entered("PlayGameState"), 3000, at);
      check(!(await g.trace()).slice(at).some(entered("InputSelectState")), `${label}: back on the menu, PLAY starts the next run`);

      const everyPress = (await events("focusPress")).map((e) => e.name);
      const wanted = ["OptionsButton", "SoundToggle", "InputModeToggle", "LowQualityToggle", "HighQualityToggle",
                      "ShadowsOnToggle", "ShadowsOffToggle", "SignInButton", "PositiveButton", "MoreOptionsButton",
                      "ReducedMotionToggle", "TextSizeToggle", "SliderSideToggle", "HoldSteerToggle", "LessOptionsButton",
                      "BackButton", "PlayButton", "DragButton", "ResumeButton", "ShopButton", "HomeButton"];
      check(wanted.every((n) => everyPress.includes(n)),
            `${label}: every button on the way was pressed by ${usePad ? "the pad" : "keys"} (${everyPress.length} presses)`);
      await ctx.close();
    };
    await session("keys", false, false);
    await session("a pad", true, true);
  }

  // 20. The menu's buttons carry their icons in the browser too: the play mark left of
  //     PLAY is ink on the green, the cart left of SHOP ink on the orange. The shot is
  //     build-web/screenshots/menu-icons.png.
  {
    const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const look = await ctx.newPage();
    const g = gamePage(look);
    await look.goto(`${base}?trace&seed=11`);
    await g.waitFor("main menu for its icons", entered("PreGameState"), menuGuardMs + 3000);
    await g.waitFor("splash removal before the icons", (e) => e.event === "splashRemovedEvent", 8000);
    await look.waitForTimeout(800);
    const picture = decodePng(await look.screenshot({ path: join(shots, "menu-icons.png") }));
    // The share of ink pixels in a square of `side` design units around a point given in
    // design units (1080 x 1920 around the centre, y up).
    const inkShare = (dx, dy, side) => {
      const scale = picture.w / 1080, cx = Math.round(picture.w / 2 + dx * scale), cy = Math.round(picture.h / 2 - dy * scale);
      const half = Math.round((side * scale) / 2);
      let dark = 0, n = 0;
      for (let y = cy - half; y <= cy + half; ++y)
        for (let x = cx - half; x <= cx + half; ++x, ++n) {
          const at = (y * picture.w + x) * picture.channels;
          if (picture.pixels[at] < 90 && picture.pixels[at + 1] < 110 && picture.pixels[at + 2] < 140) ++dark;
        }
      return n ? dark / n : 0;
    };
    // Each icon's square, and a plain spot of the same button beside or above it.
    // The squares hold the icons' left parts, where the centred word would not reach without them.
    const icons = [["PLAY", -105, 150, 40, -260, 150], ["SHOP", 140, -320, 30, 60, -320], ["MISSIONS", 70, -120, 30, 83, -57]];
    const found = icons.map(([button, x, y, side, plainX, plainY]) =>
      ({ button, icon: inkShare(x, y, side), plain: inkShare(plainX, plainY, 16) }));
    check(found.every((f) => f.icon > 0.08 && f.plain < 0.02),
          `the menu's buttons carry their icons (ink share at the icon and beside it: ${found.map((f) => `${f.button} ${f.icon.toFixed(2)}/${f.plain.toFixed(2)}`).join(", ")})`);
    await ctx.close();
  }

  // 21. Characters between runs: coins from the developer options (the options' secret
  //     rhythm on the title), then the select screen: the carousel's heads, the selected
  //     body turned by a drag, an upgrade bought, the lucky spin's reveal. Every menu
  //     stands over a still, soft picture of the slope.
  {
    const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true, serviceWorkers: "block" });
    const p = await ctx.newPage();
    const g = gamePage(p);
    const cdp = await ctx.newCDPSession(p);
    const drag = (type, x, y) =>
      cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x: Math.round(x), y: Math.round(y), id: 1 }] });
    const count = async (predicate) => (await g.trace()).filter(predicate).length;
    await p.goto(`${base}?trace&seed=11`);
    await g.waitFor("main menu", entered("PreGameState"), menuGuardMs + 5000);
    await g.waitFor("splash removal", (e) => e.event === "splashRemovedEvent", 8000);
    const backdrop = await g.waitFor("the menu's backdrop", (e) => e.event === "backdrop", 3000);
    check(backdrop.covered === true, "the main menu covers the scene with its backdrop");
    await p.waitForTimeout(400);
    await g.tap(0.5, 0.792);
    await g.waitFor("options", entered("OptionsState"), 3000);
    await p.waitForTimeout(500);
    // Tap, tap, tap, tap, a second's rest, tap, tap, and stillness: the developer options.
    let dev = false;
    for (let attempt = 0; attempt < 2 && !dev; ++attempt) {
      if (attempt) await p.waitForTimeout(5500);  // a failed rhythm cools down first
      for (let i = 0; i < 4; ++i) {
        await g.tap(0.5, 0.135);
        await p.waitForTimeout(350);
      }
      await p.waitForTimeout(1000);
      await g.tap(0.5, 0.135);
      await p.waitForTimeout(350);
      await g.tap(0.5, 0.135);
      dev = !!(await g.waitFor("developer options", entered("DevOptionsState"), 4000).catch(() => null));
    }
    check(dev, "the options' rhythm opens the developer options");
    await p.waitForTimeout(400);
    for (let i = 0; i < 3; ++i) {
      await g.tap(0.5, 0.724);
      await p.waitForTimeout(500);
    }
    check(await count((e) => e.event === "flow" && e.name === "DebugCoins") === 3, "three gifts of 1000 coins");
    const leaving = (await g.trace()).length;
    await g.tap(0.13, 0.896);
    await g.waitFor("main menu again", entered("PreGameState"), 3000, leaving);
    await p.waitForTimeout(400);
    await g.tap(0.278, 0.5625);
    await g.waitFor("character select", entered("CharacterSelectState"), 3000);
    await p.waitForTimeout(1200);
    const carousel = await p.screenshot({ path: join(shots, "characters-carousel.png") });
    const stats = colourStats(carousel);
    check(stats.colours > 200 && stats.topShare < 0.6, `the character select is drawn (${stats.colours} colours)`);
    // Drag across the selected body: it turns with the finger.
    const y = 0.32 * height;
    await drag("touchStart", 0.3 * width, y);
    for (let i = 1; i <= 12; ++i) {
      await drag("touchMove", (0.3 + 0.04 * i) * width, y);
      await p.waitForTimeout(30);
    }
    await drag("touchEnd", 0.78 * width, y);
    await p.waitForTimeout(150);
    const turned = await p.screenshot({ path: join(shots, "characters-turned.png") });
    // Within the body's box only: the share of its pixels that changed.
    const inBox = (a, b, box) => {
      let changed = 0, all = 0;
      for (let py = Math.floor(box[1] * a.h); py < Math.floor(box[3] * a.h); ++py)
        for (let px = Math.floor(box[0] * a.w); px < Math.floor(box[2] * a.w); ++px, ++all) {
          const i = py * a.w + px;
          for (let c = 0; c < 3; ++c)
            if (Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]) > 24) {
              ++changed;
              break;
            }
        }
      return changed / all;
    };
    const turnShare = inBox(decodePng(carousel), decodePng(turned), [0.2, 0.18, 0.8, 0.46]);
    check(turnShare > 0.005, `the drag turns the body (${(100 * turnShare).toFixed(2)}% of pixels changed)`);
    // An upgrade bought: its card before and after.
    await g.tap(0.269, 0.784);
    await p.waitForTimeout(600);
    const before = await p.screenshot({ path: join(shots, "upgrade-before.png") });
    await g.tap(0.831, 0.255);
    const upgraded = await g.waitFor("an upgrade", (e) => e.event === "abilityUpgraded", 3000);
    check(upgraded.kind && upgraded.level === 1 && upgraded.price === 250,
          `the coin multiplier's first level costs 250 coins (${upgraded.kind} ${upgraded.level} for ${upgraded.price})`);
    await p.waitForTimeout(500);
    const after = await p.screenshot({ path: join(shots, "upgrade-after.png") });
    const cardShare = differingShare(decodePng(before), decodePng(after), 24);
    check(cardShare > 0.001, `the card shows the new level and price (${(100 * cardShare).toFixed(2)}% of pixels changed)`);
    // The lucky spin: the reel runs, then the drawn character's head is revealed.
    await g.tap(0.13, 0.896);
    await p.waitForTimeout(500);
    await g.tap(0.731, 0.784);
    await p.waitForTimeout(700);
    await g.tap(0.5, 0.672);
    const spin = await g.waitFor("the lucky spin", (e) => e.event === "slotMachine", 4000);
    check(spin.name && spin.new === true, `the lucky spin draws a new character (${spin.name})`);
    await p.waitForTimeout(3000);
    const reveal = await p.screenshot({ path: join(shots, "slot-reveal.png") });
    const revealStats = colourStats(reveal);
    check(revealStats.colours > 100 && revealStats.topShare < 0.6, `the reveal is drawn (${revealStats.colours} colours)`);
    await ctx.close();
  }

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
  rmSync(served, { recursive: true, force: true });
}
