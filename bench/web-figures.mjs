// Figures of the site in Debian's chromium, headless, on this machine:
//   - the site's size as served gzip-compressed (every file of build/web);
//   - time from navigation to the title screen's first refresh and to its
//     first visible picture, each run in a fresh browser context (no caches),
//     and offline from the service worker's cache (the same context loaded
//     once online, then the network cut);
//   - CPU of chromium's processes (every process of the browser, from
//     /proc/PID/stat utime + stime) while playing for S seconds, side by side
//     in the same run with the floor (chromium showing only a canvas that
//     changes at 60 Hz, same size and scale) and the desktop game playing
//     the same corridor under Xvfb;
//   - the emulated display's pacing: refreshes shown per second over the
//     same S seconds of play;
//   - CPU of chromium's processes while the title stands still, S seconds;
//   - from a key press (Space) and from a tap on the picture on the title to
//     the first refresh that shows a changed picture, in refreshes (1/60 s),
//     from the event's own time stamp in the page;
//   - CPU of chromium's processes playing with the Record switch on and off,
//     side by side in the same run (alternating), and the difference run by
//     run (--only recording measures that alone).
// The machine's load average is printed at the start and the end.
// Medians of RUNS runs with their spread (min-max).
//
// Usage: node bench/web-figures.mjs [--runs N] [--seconds S] [--game PATH]
//                                   [--only recording]
//   (after bash scripts/web.sh build and bash scripts/web.sh test-deps)
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, copyFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { requireFrom, startBrowser, startServer } from "../tests/web/browser.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const runs = Number(option("--runs", "5"));
const seconds = Number(option("--seconds", "30"));
const desktopGame = resolve(option("--game", join(root, "build/normal/game/game")));
const only = option("--only", "");
const site = join(root, "build/web");
// The shipped art and maps as the site's build made them (the web preset).
const data = join(root, "build/web-wasm/data");
const clockTicks = Number(spawnSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).stdout.trim());
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function summary(values, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `${median.toFixed(digits)} (${sorted[0].toFixed(digits)}-${sorted[sorted.length - 1].toFixed(digits)})`;
}

// CPU ticks of a process and all of its descendants, by pid.
function treeTicks(rootPid) {
  const parent = new Map(), ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === rootPid) return true;
    return false;
  };
  const result = new Map();
  for (const [pid, value] of ticks) if (inTree(pid)) result.set(pid, value);
  return result;
}

function cpuPercent(before, after, elapsedSeconds) {
  let used = 0;
  for (const [pid, value] of after) used += value - (before.get(pid) ?? 0);
  return used / clockTicks / elapsedSeconds * 100;
}

// Three levels of one long corridor (row 10, columns 1 to 62): 30 s at full
// speed never reach the exit.
function longCorridor() {
  const cells = new Uint8Array(4096).fill(1);
  for (let x = 1; x < 63; ++x) cells[10 * 64 + x] = 0;
  cells[10 * 64 + 1] = 2;
  cells[10 * 64 + 62] = 3;
  return cells;
}

const work = mkdtempSync(join(tmpdir(), "echo-maze-figures-"));
for (const n of [1, 2, 3]) writeFileSync(join(work, `map${n}.map`), longCorridor());

// ---- the site -----------------------------------------------------------------------

async function siteSize(url) {
  let total = 0;
  const lines = [];
  for (const name of readdirSync(site).sort()) {
    const response = await fetch(url + name, { headers: { "Accept-Encoding": "gzip" } });
    const bytes = Number(response.headers.get("content-length"));
    await response.arrayBuffer();
    total += bytes;
    lines.push(`${name} ${bytes}`);
  }
  return { total, lines };
}

async function firstPictures(browser, url) {
  const refresh = [], picture = [];
  for (let i = 0; i < Math.max(runs, 5); ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.EchoMaze && EchoMaze.screen.firstPictureMs() > 0,
                               { timeout: 20000, polling: 20 });
    const times = await page.evaluate(() => ({
      refresh: EchoMaze.screen.firstRefreshMs(), picture: EchoMaze.screen.firstPictureMs() }));
    refresh.push(times.refresh);
    picture.push(times.picture);
    await context.close();
  }
  return { refresh, picture };
}

// Loaded once online (the service worker keeps the site), then offline.
async function firstPicturesOffline(browser, url) {
  const refresh = [];
  for (let i = 0; i < Math.max(runs, 5); ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
                               caches.keys().then((names) => names.length === 1),
                               { timeout: 20000, polling: 50 });
    await page.setOfflineMode(true);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.EchoMaze && EchoMaze.screen.firstRefreshMs() > 0,
                               { timeout: 20000, polling: 20 });
    refresh.push(await page.evaluate(() => EchoMaze.screen.firstRefreshMs()));
    await context.close();
  }
  return refresh;
}

// The still title: CPU of chromium's processes, and then the time from a
// key or a tap to the first changed picture.
async function stillAndResponse(browser, url, byTouch) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 1040, hasTouch: byTouch });
  await page.goto(url, { waitUntil: "load" });
  await sleep(3500);  // the title slides in and stops
  let cpu = -1;
  if (!byTouch) {
    const pid = browser.process().pid;
    const before = treeTicks(pid);
    const t0 = process.hrtime.bigint();
    await sleep(seconds * 1000);
    cpu = cpuPercent(before, treeTicks(pid), Number(process.hrtime.bigint() - t0) / 1e9);
  }
  await page.evaluate(() => {
    window.benchEvent = -1;
    for (const type of ["keydown", "pointerdown"]) {
      window.addEventListener(type, (e) => { if (window.benchEvent < 0) window.benchEvent = e.timeStamp; },
                              { capture: true });
    }
  });
  if (byTouch) {
    const box = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const session = await page.createCDPSession();
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...box, id: 1 }] });
    await sleep(100);
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } else {
    await page.keyboard.down("Space");
    await sleep(100);
    await page.keyboard.up("Space");
  }
  await sleep(1000);
  const refreshes = await page.evaluate(() => {
    const changed = EchoMaze.screen.changeTimes.find((t) => t > window.benchEvent);
    return window.benchEvent < 0 || changed === undefined ? NaN : (changed - window.benchEvent) / (1000 / 60);
  });
  await context.close();
  return { cpu, refreshes };
}

async function uploadCorridors(page) {
  await page.waitForFunction(() => !document.getElementById("upload").disabled,
                             { timeout: 20000, polling: 50 });
  const input = await page.$("#upload");
  await input.uploadFile(...[1, 2, 3].map((n) => join(work, `map${n}.map`)));
  await page.waitForFunction(() => /uploaded/.test(document.getElementById("status").textContent) &&
                             !EchoMaze.files.busy(), { timeout: 10000, polling: 50 });
}

// record: the page's Record switch (remembered in localStorage) on or off.
async function playInBrowser(browser, url, record = true) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 1040 });
  await page.evaluateOnNewDocument((on) => localStorage.setItem("echo-maze-record", on ? "on" : "off"),
                                   record);
  await page.goto(url, { waitUntil: "load" });
  await uploadCorridors(page);
  await page.reload({ waitUntil: "load" });
  await sleep(3000);  // the title slides in
  await page.keyboard.down("Space");
  await sleep(200);
  await page.keyboard.up("Space");
  await sleep(3000);  // loading screen and fade
  await page.keyboard.down("ArrowRight");
  await sleep(500);
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  const start = await page.evaluate(() => EchoMaze.screen.refreshTimes.length);
  const t0 = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  const after = treeTicks(pid);
  const times = await page.evaluate((from) => EchoMaze.screen.refreshTimes.slice(from), start);
  await page.keyboard.up("ArrowRight");
  const scale = await page.evaluate(() => document.getElementById("screen").style.width);
  await context.close();
  const pacing = (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
  return { cpu: cpuPercent(before, after, elapsed), pacing, scale };
}

// Chromium showing only a canvas of the same size and scale that changes at
// every refresh of a 60 Hz timer, as the game's does.
async function floorInBrowser(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 1040 });
  await page.setContent(`<!doctype html><body style="margin:0;background:#000">
    <canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
    <script>
      const context = document.getElementById("c").getContext("2d", { alpha: false });
      const image = context.createImageData(640, 480);
      const words = new Uint32Array(image.data.buffer);
      const base = performance.now();
      let frame = 0;
      function step() {
        words.fill(0xff000000 | (frame * 2654435761 >>> 8));
        context.putImageData(image, 0, 0);
        ++frame;
        setTimeout(step, Math.max(0, base + frame * 1000 / 60 - performance.now()));
      }
      step();
    </script></body>`);
  await sleep(2000);
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  const t0 = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  const after = treeTicks(pid);
  await context.close();
  return cpuPercent(before, after, elapsed);
}

// ---- the desktop game ------------------------------------------------------------------

async function startXvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-noreset", "-screen", "0", "1920x1200x24",
                                "-nolisten", "tcp"], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((done, fail) => {
    let seen = "";
    server.stdio[3].on("data", (chunk) => {
      seen += chunk;
      if (seen.includes("\n")) done(":" + seen.trim());
    });
    server.on("exit", () => fail(new Error("Xvfb ended")));
  });
  return { display, stop: () => server.kill("SIGTERM") };
}

function xdotool(display, ...words) {
  return spawnSync("xdotool", words, { env: { ...process.env, DISPLAY: display }, encoding: "utf8" });
}

async function playOnDesktop(display) {
  const dir = mkdtempSync(join(work, "desktop-"));
  for (let n = 1; n <= 10; ++n) copyFileSync(join(data, `tex${n}.bmp`), join(dir, `tex${n}.bmp`));
  for (const n of [1, 2, 3]) copyFileSync(join(work, `map${n}.map`), join(dir, `map${n}.map`));
  const game = spawn(desktopGame, [], {
    cwd: dir, stdio: ["ignore", "ignore", "pipe"],
    env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: "/dev/null" },
  });
  let errors = "";
  game.stderr.on("data", (chunk) => { errors += chunk; });
  const started = Date.now();
  game.on("exit", (code, signal) => { errors += ` (exit ${code} ${signal} after ${Date.now() - started} ms)`; });
  let window = "";
  for (let i = 0; i < 100 && window === ""; ++i) {
    await sleep(100);
    window = xdotool(display, "search", "--name", "^Echo Maze$").stdout.trim().split("\n")[0] || "";
  }
  if (window === "") throw new Error("the desktop game's window did not appear");
  await sleep(3000);
  xdotool(display, "keydown", "--window", window, "space");
  await sleep(200);
  xdotool(display, "keyup", "--window", window, "space");
  await sleep(3000);
  xdotool(display, "windowmove", window, "0", "0", "windowsize", window, "1280", "960");
  await sleep(1000);
  xdotool(display, "keydown", "--window", window, "Right");
  await sleep(500);
  const before = treeTicks(game.pid);
  const t0 = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  const after = treeTicks(game.pid);
  if (!after.has(game.pid)) throw new Error(`the desktop game ended early: ${errors}`);
  xdotool(display, "keyup", "--window", window, "Right");
  xdotool(display, "keydown", "--window", window, "Escape");
  await sleep(300);
  xdotool(display, "keyup", "--window", window, "Escape");
  await new Promise((done) => { game.on("exit", done); setTimeout(() => { game.kill(); done(); }, 5000); });
  // The window went with the game before the release reached it: let the
  // server know the key is up, or the next game starts with Esc held.
  xdotool(display, "keyup", "Escape");
  return cpuPercent(before, after, elapsed);
}

// ---- the run -------------------------------------------------------------------------------

const puppeteer = requireFrom(join(root, "build/web-test"))("puppeteer-core");
const server = await startServer(join(root, "platform/web/serve.mjs"), site);
const browser = await startBrowser(puppeteer);
const xvfb = only === "" ? await startXvfb() : null;

// CPU playing with the Record switch on and off, alternating, which first
// changing from run to run.
async function recordingCost() {
  const on = [], off = [];
  for (let i = 0; i < runs; ++i) {
    for (const record of i % 2 === 0 ? [false, true] : [true, false]) {
      (record ? on : off).push((await playInBrowser(browser.browser, server.url, record)).cpu);
    }
    console.log(`run ${i + 1}: Record off ${off[i].toFixed(1)}%, on ${on[i].toFixed(1)}%`);
  }
  console.log(`CPU playing ${seconds} s with Record off: ${summary(off)} % of one core`);
  console.log(`  with Record on: ${summary(on)} %`);
  console.log(`  on less off, run by run: ${summary(on.map((v, i) => v - off[i]))} points`);
}

try {
  if (only === "recording") {
    console.log(`load average at the start (1, 5, 15 min): ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
    await recordingCost();
  } else {
    const size = await siteSize(server.url);
    console.log(`site as served gzip-compressed: ${size.total} bytes (${(size.total / 1024).toFixed(1)} KiB)`);
    for (const line of size.lines) console.log(`  ${line}`);

    console.log(`load average at the start (1, 5, 15 min): ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
    const first = await firstPictures(browser.browser, server.url);
    console.log(`navigation to the title screen's first refresh: ${summary(first.refresh, 0)} ms`);
    console.log(`navigation to the first visible title picture: ${summary(first.picture, 0)} ms`);
    const offline = await firstPicturesOffline(browser.browser, server.url);
    console.log(`offline, from the cache, to the title screen's first refresh: ${summary(offline, 0)} ms`);

    const still = [], byKey = [], byTouch = [];
    for (let i = 0; i < runs; ++i) {
      const key = await stillAndResponse(browser.browser, server.url, false);
      const touch = await stillAndResponse(browser.browser, server.url, true);
      still.push(key.cpu);
      byKey.push(key.refreshes);
      byTouch.push(touch.refreshes);
      console.log(`run ${i + 1}: still title ${key.cpu.toFixed(1)}%, key ${key.refreshes.toFixed(2)}, ` +
                  `touch ${touch.refreshes.toFixed(2)} refreshes`);
    }
    console.log(`CPU of chromium's processes on the still title, ${seconds} s: ${summary(still)} % of one core`);
    console.log(`key (Space) on the title to the first changed picture: ${summary(byKey, 2)} refreshes`);
    console.log(`tap on the title to the first changed picture: ${summary(byTouch, 2)} refreshes`);

    const web = [], floor = [], desktop = [], pacing = [];
    let scale = "";
    for (let i = 0; i < runs; ++i) {
      const played = await playInBrowser(browser.browser, server.url);
      web.push(played.cpu);
      pacing.push(played.pacing);
      scale = played.scale;
      floor.push(await floorInBrowser(browser.browser));
      desktop.push(await playOnDesktop(xvfb.display));
      console.log(`run ${i + 1}: browser ${played.cpu.toFixed(1)}%, floor ${floor[i].toFixed(1)}%, ` +
                  `desktop ${desktop[i].toFixed(1)}%, pacing ${played.pacing.toFixed(3)} Hz`);
    }
    console.log(`CPU playing ${seconds} s, 640x480 shown at 1280x960 (canvas ${scale} wide), % of one core:`);
    console.log(`  chromium playing the game: ${summary(web)}`);
    console.log(`  chromium floor (a changing canvas only): ${summary(floor)}`);
    console.log(`  desktop game: ${summary(desktop)}`);
    const ratios = web.map((w, i) => w / desktop[i]);
    console.log(`  chromium / desktop in the same run: ${summary(ratios, 2)}x`);
    console.log(`  chromium playing / its floor, run by run: ${summary(web.map((w, i) => w / floor[i]), 2)}x`);
    console.log(`display pacing over ${seconds} s: ${summary(pacing, 3)} refreshes per second`);
    await recordingCost();
  }
  console.log(`load average at the end (1, 5, 15 min): ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
} finally {
  await browser.close();
  server.stop();
  if (xvfb !== null) xvfb.stop();
  rmSync(work, { recursive: true, force: true });
}
