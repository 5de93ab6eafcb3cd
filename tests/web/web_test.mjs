// The game and setup in a real browser: Debian's chromium, headless, driven
// through the DevTools protocol with real key events, the site served by the
// project's own server. Pictures and speaker events are compared with
// game-sim's for the same files and keys.
//
// Text screens are compared with tests/text_window/text_picture.py's drawing
// of the same lines (or of setup-sim's screens) from the console fonts.
//
// Recordings made in the page are validated by the desktop's game and
// game-sim; recordings made there (the kept ones) play in the page.
//
// Usage: node web_test.mjs --site DIR --modules DIR --server FILE
//                          --game-sim PATH --setup-sim PATH --data DIR
//                          --recordings DIR [--game PATH] CASE
// Exits 77 (skipped) when chromium or the test's node modules are missing.
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync,
         writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { errorsOf, kChromium, openPage, requireFrom, startBrowser, startServer } from "./browser.mjs";

const kSkipped = 77;

// --list alone prints the cases, one a line, for CMake.
const kListing = process.argv.length === 3 && process.argv[2] === "--list";

function option(name, optional = false) {
  if (kListing) return "";
  const at = process.argv.indexOf(name);
  if (at < 0 && optional) return "";
  if (at < 0 || at + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[at + 1];
}

const args = {
  site: option("--site"), modules: option("--modules"), server: option("--server"),
  gameSim: option("--game-sim"), setupSim: option("--setup-sim"), data: option("--data"),
  cmake: option("--cmake"), recordings: option("--recordings"), game: option("--game", true),
  name: process.argv[process.argv.length - 1],
};

class Failure extends Error {}
function check(condition, message) {
  if (!condition) throw new Failure(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- fixtures ------------------------------------------------------------------

// Walls everywhere but one row, from the start to the exit column.
function corridorMap(start, exitColumn, row = 10) {
  const cells = new Uint8Array(4096).fill(1);
  for (let x = start; x <= exitColumn; ++x) cells[row * 64 + x] = 0;
  cells[row * 64 + start] = 2;
  cells[row * 64 + exitColumn] = 3;
  return cells;
}

function config(frequency, interval, mode) {
  return Uint8Array.from([frequency & 255, frequency >> 8, interval & 255, interval >> 8,
                          mode & 255, mode >> 8]);
}

const work = mkdtempSync(join(tmpdir(), "echo-maze-web-"));

// Files in a folder of their own, for the page's file input.
function fixtureFiles(folder, files) {
  const path = join(work, folder);
  mkdirSync(path, { recursive: true });
  return Object.entries(files).map(([name, bytes]) => {
    writeFileSync(join(path, name), bytes);
    return join(path, name);
  });
}

// ---- game-sim --------------------------------------------------------------------

// Runs game-sim over the art and the given files; returns its outputs. Its
// speaker log gives the timer's tone rounded to the nearest Hz.
function runGameSim(folder, files, keys, extra = []) {
  const dir = join(work, folder);
  mkdirSync(dir, { recursive: true });
  for (let n = 1; n <= 10; ++n) {
    writeFileSync(join(dir, `tex${n}.bmp`), readFileSync(join(args.data, `tex${n}.bmp`)));
  }
  for (let n = 1; n <= 3; ++n) {
    writeFileSync(join(dir, `map${n}.map`), readFileSync(join(args.data, `map${n}.map`)));
  }
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
  const result = spawnSync(args.gameSim, ["--dir", dir, "--keys", keys, "--speaker",
                                          join(dir, "speaker.txt"), ...extra],
                           { encoding: "utf8" });
  return { dir, status: result.status, stdout: result.stdout, stderr: result.stderr };
}

function speakerLog(path) {
  return readFileSync(path, "utf8").split("\n").filter((line) => line && !line.startsWith("#"))
    .map((line) => {
      const [retrace, , , state, frequency] = line.trim().split(/\s+/);
      return { retrace: Number(retrace), tone: state === "on" ? Number(frequency) : 0 };
    });
}

function readPng(path) {
  const { PNG } = requireFrom(args.modules)("pngjs");
  return PNG.sync.read(readFileSync(path));
}

// ---- text screens --------------------------------------------------------------------

const kTextReference = join(dirname(fileURLToPath(import.meta.url)), "text_reference.py");
const kSourceDir = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
let referenceCount = 0;

// The text pictures (RGB, 720 x 400) text_reference.py draws for a request.
function textPictures(request) {
  const prefix = join(work, `text-${++referenceCount}`);
  const result = spawnSync("python3", [kTextReference, prefix, JSON.stringify(request)],
                           { encoding: "utf8" });
  check(result.status === 0, `text_reference.py failed: ${result.stderr}`);
  const count = Number(result.stdout.trim());
  return Array.from({ length: count }, (_, n) => readFileSync(`${prefix}-${n}.rgb`));
}

function sameText(shot, rgb) {
  if (shot.width !== 720 || shot.height !== 400) return false;
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
    if (shot.data[i] !== rgb[j] || shot.data[i + 1] !== rgb[j + 1] || shot.data[i + 2] !== rgb[j + 2]) {
      return false;
    }
  }
  return true;
}

// Waits until the canvas shows one of the pictures pixel for pixel; returns
// which one it showed.
async function waitText(page, pictures, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let shot = null;
  while (Date.now() < end) {
    shot = await canvasPixels(page);
    const shown = pictures.findIndex((rgb) => sameText(shot, rgb));
    if (shown >= 0) return shown;
    await sleep(50);
  }
  const path = join(work, `${what.replace(/\W+/g, "-")}.rgba`);
  if (shot !== null) writeFileSync(path, shot.data);
  throw new Failure(`${what}: the canvas never showed the text picture (its last picture: ${path})`);
}

// A text screen's cursor blinks: both of its pictures come within 3 s.
async function waitBlinking(page, pictures, what) {
  const seen = new Set([await waitText(page, pictures, what)]);
  const end = Date.now() + 3000;
  while (seen.size < 2 && Date.now() < end) seen.add(await waitText(page, pictures, what));
  check(seen.size === 2, `${what}: the cursor does not blink`);
}

// The BIOS cursor of the text mode (lines 6-7 of an 8-line cell) on the
// 16-line cell: lines 13 and 14.
const kCursorLines = [13, 14];

// ---- the page ----------------------------------------------------------------------

let puppeteer = null;
let browser = null;
let server = null;
const pages = [];

async function open(path = "") {
  const opened = await openPage(browser.browser, server.url + path);
  pages.push(opened);
  await waitFor(opened.page, () => window.Module && Module.calledRun === true, 20000,
                "the program never started");
  return opened;
}

async function waitFor(page, predicate, timeout, what, ...values) {
  try {
    await page.waitForFunction(predicate, { timeout, polling: 50 }, ...values);
  } catch (error) {
    throw new Failure(`${what} (${error.message.split("\n")[0]})`);
  }
}

async function canvasPixels(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 32768) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
    }
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width: encoded.width, height: encoded.height, data: Buffer.from(encoded.data, "base64") };
}

// Waits until the canvas shows a picture with something on it that stays the
// same for a while: the title once it has stopped sliding, or a later screen.
async function waitStill(page, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    await sleep(400);
    const shot = await canvasPixels(page);
    const drawn = shot.data.some((value, i) => (i & 3) !== 3 && value !== 0);
    if (drawn && last !== null && shot.data.equals(last.data)) return shot;
    last = shot;
  }
  throw new Failure(`the page never showed a still picture: ${what}`);
}

async function tap(page, key, hold = 150) {
  await page.keyboard.down(key);
  await sleep(hold);
  await page.keyboard.up(key);
}

function samePicture(shot, png, what) {
  check(shot.width === png.width && shot.height === png.height,
        `${what}: the canvas is ${shot.width}x${shot.height}, game-sim's ${png.width}x${png.height}`);
  let differing = 0, first = -1;
  for (let i = 0; i < shot.width * shot.height; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (shot.data[i * 4 + c] !== png.data[i * 4 + c]) {
        if (first < 0) first = i;
        ++differing;
        break;
      }
    }
  }
  check(differing === 0, `${what}: ${differing} pixels differ from game-sim's picture, the ` +
        `first at (${first % shot.width}, ${Math.floor(first / shot.width)})`);
}

async function uploadFiles(page, paths) {
  await waitFor(page, () => !document.getElementById("upload").disabled, 10000,
                "the upload stayed disabled");
  await page.evaluate(() => { document.getElementById("status").textContent = ""; });
  const input = await page.$("#upload");
  await input.uploadFile(...paths);
  await waitFor(page, () => document.getElementById("status").textContent !== "", 10000,
                "the upload said nothing");
  await waitFor(page, () => !EchoMaze.files.busy(), 10000, "the files were never stored");
  return page.evaluate(() => ({
    text: document.getElementById("status").textContent,
    error: document.getElementById("status").className === "error",
  }));
}

async function storedFile(page, name) {
  const bytes = await page.evaluate((fileName) => {
    const found = EchoMaze.files.playerFiles().find((n) => n.toLowerCase() === fileName.toLowerCase());
    return found === undefined ? null : Array.from(EchoMaze.files.readFile(found));
  }, name);
  return bytes === null ? null : Uint8Array.from(bytes);
}

function sameBytes(a, b) {
  return a !== null && b !== null && a.length === b.length && a.every((v, i) => v === b[i]);
}

async function reload(opened) {
  await opened.page.reload({ waitUntil: "load" });
  await waitFor(opened.page, () => window.Module && Module.calledRun === true, 20000,
                "the program never started after the reload");
}

async function waitEnd(page, timeout) {
  await waitFor(page, () => EchoMaze.page.exitCode() !== null, timeout, "the program never ended");
  return page.evaluate(() => ({ code: EchoMaze.page.exitCode(), lines: EchoMaze.screen.textLines() }));
}

// The statistics; the time played comes from the BIOS ticks, so it agrees
// with the frames at 60 a second, plus the flash and fade of each exit
// (74 refreshes) that count no frame.
function checkStatistics(lines, what) {
  check(lines[0] === "Echo Maze", `${what}: the text screen starts with ${JSON.stringify(lines[0])}`);
  const frames = /^(\d+) frames$/.exec(lines[1]);
  check(frames !== null, `${what}: the frames line is ${JSON.stringify(lines[1])}`);
  const played = /^You played (\d+) seconds?\.$/.exec(lines[2]);
  check(played !== null, `${what}: the time line is ${JSON.stringify(lines[2])}`);
  const seconds = Number(played[1]), playSeconds = Number(frames[1]) / 60;
  check(seconds >= playSeconds - 1.5 && seconds <= playSeconds + 3 * 74 / 60 + 1.5,
        `${what}: ${frames[1]} frames in ${played[1]} seconds`);
}

const kCorridors = {
  "map1.map": corridorMap(2, 6), "map2.map": corridorMap(2, 6), "map3.map": corridorMap(2, 6),
};

// Plays the three corridor levels holding Right from the still title to the
// end, as a player would; returns what the page saw.
async function playThreeCorridors() {
  const opened = await open();
  const upload = await uploadFiles(opened.page, fixtureFiles("corridors", kCorridors));
  check(!upload.error && /map1\.map uploaded/.test(upload.text), `the upload said: ${upload.text}`);
  await reload(opened);
  await waitStill(opened.page, "the title");
  await opened.page.keyboard.down("ArrowRight");
  const end = await waitEnd(opened.page, 30000);
  await opened.page.keyboard.up("ArrowRight");
  const scheduled = await opened.page.evaluate(() => EchoMaze.speaker.scheduled());
  const missed = scheduled.length < 2 ? 0 : await opened.page.evaluate(
    (from, to) => EchoMaze.screen.missedRefreshes(from, to), scheduled[0].ms,
    scheduled[scheduled.length - 1].ms);
  return { opened, end, scheduled, missed };
}


// ---- two pages --------------------------------------------------------------------------

// The records in the browser's storage (name -> bytes), read as any page of
// the site can.
async function storedRecords(page) {
  const records = await page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.open("echo-maze", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("files");
    request.onsuccess = () => {
      const found = {};
      const cursor = request.result.transaction("files", "readonly").objectStore("files").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) { request.result.close(); done(found); return; }
        found[at.key] = Array.from(new Uint8Array(at.value));
        at.continue();
      };
      cursor.onerror = () => fail(cursor.error);
    };
    request.onerror = () => fail(request.error);
  }));
  return Object.fromEntries(Object.entries(records).map(([name, bytes]) => [name, Uint8Array.from(bytes)]));
}

function noticeOf(page) {
  return page.evaluate(() => {
    const notice = document.getElementById("elsewhere");
    return notice.hidden ? "" : notice.textContent.trim();
  });
}

// A page opened while another plays: it says so and waits.
async function openWaiting(path = "") {
  const opened = await openPage(browser.browser, server.url + path);
  pages.push(opened);
  await waitFor(opened.page, () => /open in another tab/.test(document.getElementById("elsewhere").textContent) &&
                !document.getElementById("elsewhere").hidden, 20000,
                `${path || "the game"}: the second page never said the game is open in another tab`);
  check(await opened.page.evaluate(() => !Module.calledRun), "the waiting page started its program");
  return opened;
}

// "Play here" on a page that waits or gave up (that one reloads); the page
// that played then says where the game went.
async function playHere(opened, other) {
  const page = opened.page;
  await page.bringToFront();
  const reloads = await page.evaluate(() => EchoMaze.tabs.state() === "gone");
  if (reloads) {
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#elsewhere-button")]);
  } else {
    await page.click("#elsewhere-button");
  }
  await waitFor(page, () => window.Module && Module.calledRun === true && EchoMaze.tabs.playing(), 20000,
                "the page never took the game over");
  await waitFor(other.page, () => EchoMaze.tabs.state() === "gone" &&
                /went to another tab/.test(document.getElementById("elsewhere").textContent), 10000,
                "the page that played never said where the game went");
}

// setup: new maps with the default difficulty, from the menu's first item.
async function setupNewMaps(page) {
  await waitFor(page, () => EchoMaze.screen.textLines().some((l) => l.includes("Generuj nowe mapy")),
                10000, "setup's menu never showed");
  for (const key of ["ArrowDown", "ArrowDown", "Enter"]) await tap(page, key);
  await waitFor(page, () => EchoMaze.screen.textLines().some((l) => l.includes("poziom trudno")),
                5000, "the difficulty chooser never showed");
  await tap(page, "Enter");
  await waitFor(page, () => EchoMaze.files.playerFiles().filter((n) => /^map\d\.map$/.test(n)).length === 3 &&
                !EchoMaze.files.busy(), 10000, "setup stored no new maps");
}

// setup: "Zakończ i zapisz", from the menu item `from` (0 is the first).
async function setupSaveAndEnd(page, from) {
  for (let i = 0; i < from + 1; ++i) await tap(page, "ArrowUp");
  await sleep(200);
  await tap(page, "Enter");
  const end = await waitEnd(page, 10000);
  check(end.code === 0, `setup ended with ${end.code}`);
  await waitFor(page, () => !EchoMaze.files.busy(), 10000, "VESK.CFG was never stored");
}

// The game: from the title into play, a while of Right, then F6.
async function playAndSave(page) {
  await waitStill(page, "the title");
  await tap(page, "Space");
  await page.keyboard.down("ArrowRight");
  await sleep(1500);
  await page.keyboard.up("ArrowRight");
  await tap(page, "F6");
  await waitFor(page, () => EchoMaze.files.playerFiles().includes("SAVEGAME.SAV") &&
                !EchoMaze.files.busy(), 10000, "F6 stored no SAVEGAME.SAV");
}

function checkRecords(records, expected, what) {
  const names = Object.keys(records).sort().join(" ");
  check(names === Object.keys(expected).sort().join(" "), `${what}: the storage holds ${names}`);
  for (const [name, bytes] of Object.entries(expected)) {
    if (bytes !== true) check(sameBytes(records[name], bytes), `${what}: ${name} is not the one written`);
  }
}

// ---- touch, layout, audit ----------------------------------------------------------------

const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// A page opened with the phone's viewport and touch emulation (chromium's
// stand-in for a phone's touch screen).
async function openPhone(path = "") {
  const page = await browser.browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error) }));
  pages.push({ page, messages });
  await page.setViewport(kPhone);
  await page.goto(server.url + path, { waitUntil: "load" });
  await waitFor(page, () => window.Module && Module.calledRun === true, 20000,
                "the program never started");
  check(await page.evaluate(() => EchoMaze.touch.shown()), "the phone's page shows no touch controls");
  return { page, messages, touch: await page.createCDPSession() };
}

async function centreOf(page, selector, dx = 0, dy = 0) {
  return page.evaluate((which, fx, fy) => {
    const box = document.querySelector(which).getBoundingClientRect();
    return { x: box.left + box.width * (0.5 + fx), y: box.top + box.height * (0.5 + fy) };
  }, selector, dx, dy);
}

// Touches through the DevTools protocol: the fingers down now, by id.
async function touches(session, type, points) {
  await session.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4 })),
  });
}

async function touchTap(opened, selector, hold = 150) {
  const at = { ...(await centreOf(opened.page, selector)), id: 9 };
  await touches(opened.touch, "touchStart", [at]);
  await sleep(hold);
  await touches(opened.touch, "touchEnd", []);
}

const labelOf = (page) => page.evaluate(() => document.getElementById("screen").getAttribute("aria-label"));

async function waitLabel(page, pattern, what, timeout = 15000) {
  await waitFor(page, (source) => new RegExp(source).test(
    document.getElementById("screen").getAttribute("aria-label")), timeout,
                `${what}: the picture's label never matched ${pattern}`, pattern.source);
}

// axe-core's audit of the page as it is now: no violation.
async function audit(page, what) {
  const source = readFileSync(join(args.modules, "node_modules", "axe-core", "axe.min.js"), "utf8");
  if (!(await page.evaluate(() => typeof window.axe === "object"))) {
    await page.addScriptTag({ content: source });
  }
  const { passes, violations } = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return { passes: result.passes.length,
             violations: result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`) };
  });
  check(passes > 10, `${what}: axe-core checked only ${passes} rules`);
  check(violations.length === 0, `${what}: axe-core found ${violations.join("; ")}`);
}

// The place and size of the picture and the page's panel.
function layoutOf(page) {
  return page.evaluate(() => {
    const rect = (id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
    };
    return { canvas: rect("screen"), panel: rect("panel"), width: document.getElementById("screen").width,
             style: document.getElementById("screen").style.width,
             beside: document.body.classList.contains("beside"),
             viewport: { width: innerWidth, height: innerHeight } };
  });
}

function overlaps(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}


// ---- recorded play --------------------------------------------------------------------

// The page's recordings as its list offers them for download: clicked, and
// saved by the browser into a folder of the test's.
async function downloadRecording(page, name) {
  const folder = mkdtempSync(join(work, "download-"));
  const session = await browser.browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await page.evaluate(() => { document.getElementById("recordings").open = true; });
  const links = await page.$$("#recording-list a");
  let clicked = false;
  for (const link of links) {
    if (await link.evaluate((a) => a.textContent) === name) {
      await link.click();
      clicked = true;
    }
  }
  check(clicked, `the page lists no ${name} among its recordings`);
  const path = join(folder, name);
  const end = Date.now() + 10000;
  while (!existsSync(path) && Date.now() < end) await sleep(100);
  check(existsSync(path), `${name} was never downloaded`);
  await session.detach();
  return readFileSync(path);
}

const recordingNames = (page) => page.evaluate(() =>
  Array.from(document.querySelectorAll("#recording-list a"), (a) => a.textContent));

// The recordings in the browser's storage, by their own names.
async function storedRecordings(page) {
  const records = await storedRecords(page);
  return Object.fromEntries(Object.entries(records).filter(([name]) => name.startsWith("recordings/"))
    .map(([name, bytes]) => [name.slice("recordings/".length), bytes]));
}

// A short game from the title: Space, Right held, Down, F6, Esc.
async function playShortGame(page) {
  await waitStill(page, "the title");
  await tap(page, "Space");
  await page.keyboard.down("ArrowRight");
  await sleep(800);
  await page.keyboard.up("ArrowRight");
  await tap(page, "ArrowDown", 300);
  await tap(page, "F6");
  await sleep(300);
  await tap(page, "Escape");
  const end = await waitEnd(page, 10000);
  check(end.code === 0, `the game ended with ${end.code}`);
  await waitFor(page, () => !EchoMaze.files.busy(), 10000, "the files were never stored");
}

// A recording uploaded: a good one starts the page again to play it.
async function uploadRecording(opened, path) {
  const page = opened.page;
  await waitFor(page, () => !document.getElementById("upload").disabled, 10000,
                "the upload stayed disabled");
  const input = await page.$("#upload");
  await Promise.all([page.waitForNavigation({ waitUntil: "load", timeout: 15000 }), input.uploadFile(path)]);
  await waitFor(page, () => window.Module && Module.calledRun === true, 20000,
                "the program never started for the replay");
  check(await page.evaluate(() => EchoMaze.recordings.replaying()) === basename(path),
        `the page does not replay ${basename(path)}`);
}

// What a program says of a recording with --validate, run where the art is.
function validate(command, path) {
  const result = spawnSync(command[0], [...command.slice(1), `--validate=${path}`],
                           { encoding: "utf8", cwd: args.data, env: { ...process.env, DISPLAY: "" } });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

function checkpointsLine(text) {
  const line = text.split("\n").find((l) => l.startsWith("checkpoints: "));
  return line === undefined ? "" : line;
}

// ---- cases -----------------------------------------------------------------------------

const cases = {
  // The still title is game-sim's picture of the same moment, pixel for
  // pixel: in the default mode, and in the smallest and the largest mode
  // chosen by an uploaded VESK.CFG.
  async title() {
    const opened = await open();
    for (const mode of [null, 0x100, 0x107]) {
      const files = mode === null ? {} : { "VESK.CFG": config(2000, 1, mode) };
      const what = mode === null ? "the default mode" : `mode 0x${mode.toString(16)}`;
      if (mode !== null) {
        const upload = await uploadFiles(opened.page, fixtureFiles(`mode${mode}`, files));
        check(!upload.error, `${what}: the upload said ${upload.text}`);
        await reload(opened);
      }
      const shot = await waitStill(opened.page, `the title in ${what}`);
      const picture = join(work, `title-${mode}.png`);
      const sim = runGameSim(`title-sim-${mode}`, files, "@200 tap Esc",
                             ["--picture", `150:${picture}`, "--max-refreshes", "160"]);
      check(existsSync(picture), `${what}: game-sim wrote no picture: ${sim.stderr}`);
      samePicture(shot, readPng(picture), `the still title in ${what}`);
    }
    const first = await opened.page.evaluate(() => EchoMaze.screen.firstPictureMs());
    check(first > 0, "no title picture was ever shown");
  },

  // Real key events play the uploaded corridor levels to their exits and the
  // game ends with its statistics.
  async three_levels() {
    const { end } = await playThreeCorridors();
    check(end.code === 0, `the game ended with ${end.code}`);
    checkStatistics(end.lines, "after three levels");
  },

  // Every switch-over the audio glue scheduled matches game-sim's speaker
  // log for the same keys: the same tones, the same moments (refreshes).
  // A machine too loaded to reach a retrace wait in time skips that refresh,
  // as a PC does, and the game falls a frame behind game-sim's: such a run is
  // tried once more.
  async speaker() {
    const sim = runGameSim("speaker-sim", kCorridors, "@112 press Right");
    check(sim.status === 0, `game-sim ended with ${sim.status}: ${sim.stderr}`);
    const log = speakerLog(join(sim.dir, "speaker.txt"));
    check(log.length > 4, `game-sim logged only ${log.length} speaker events`);
    for (let attempt = 1; ; ++attempt) {
      const { scheduled, missed } = await playThreeCorridors();
      try {
        check(scheduled.length === log.length,
              `the page scheduled ${scheduled.length} speaker events, game-sim logged ${log.length}`);
        for (let i = 0; i < log.length; ++i) {
          check(Math.round(scheduled[i].tone) === log[i].tone,
                `event ${i}: tone ${scheduled[i].tone} in the page, ${log[i].tone} in game-sim`);
          const refreshes = (scheduled[i].at - scheduled[0].at) * 60;
          const expected = log[i].retrace - log[0].retrace;
          check(Math.abs(refreshes - expected) < 0.06,
                `event ${i}: ${refreshes.toFixed(3)} refreshes after the first in the page, ` +
                `${expected} in game-sim`);
        }
        return;
      } catch (error) {
        if (attempt > 1 || missed === 0) throw error;
        console.log(`speaker: ${missed} refreshes missed on a loaded machine; once more`);
      }
    }
  },

  // Esc in play ends the game with its statistics on the page's text screen.
  async esc() {
    const { page } = await open();
    await waitStill(page, "the title");
    await tap(page, "Space");
    await sleep(2000);
    await tap(page, "Escape");
    const end = await waitEnd(page, 10000);
    check(end.code === 0, `Esc ended the game with ${end.code}`);
    checkStatistics(end.lines, "after Esc");
    // The statistics stay on the text screen, drawn from the console font,
    // the cursor blinking on the row below them.
    const lines = end.lines.slice(0, 4);
    await waitBlinking(page, textPictures({ lines, cursor: [5, 1, ...kCursorLines] }),
                       "the statistics");
  },

  // A missing picture stops the start-up with the game's blue error row and
  // the file's name below it, on the text screen; the page stays.
  async fatal_error_row() {
    const opened = await openPage(browser.browser, "about:blank");
    pages.push(opened);
    // The player's folder loses a picture after it is filled, before main().
    await opened.page.evaluateOnNewDocument(() => {
      let module;
      Object.defineProperty(window, "Module", {
        configurable: true,
        get: () => module,
        // The program's own script sets it again, to the same object.
        set: (value) => {
          if (value !== module) {
            const started = value.onRuntimeInitialized;
            value.onRuntimeInitialized = function () {
              FS.unlink("/player/tex2.bmp");
              started.apply(this, arguments);
            };
          }
          module = value;
        },
      });
    });
    await opened.page.goto(server.url, { waitUntil: "load" });
    await waitStill(opened.page, "the title");
    await tap(opened.page, "Space");
    const end = await waitEnd(opened.page, 15000);
    check(end.code === 1, `start-up ended with ${end.code}`);
    check(end.lines[0].trim() === "ERROR 1: FILE NOT FOUND" && /tex2\.bmp/i.test(end.lines[1]),
          `the error rows are ${JSON.stringify(end.lines.slice(0, 2))}`);
    await waitBlinking(opened.page, textPictures({
      lines: end.lines.slice(0, 2), rowAttributes: { 0: 0x17 },
      cursor: [2, end.lines[1].length + 1, ...kCursorLines],
    }), "the error row");
  },

  // F6 saves; after a reload of the page F9 puts the player back at the
  // saved cell, as game-sim shows it for the same saved game.
  async save_reload_load() {
    const files = { "map1.map": corridorMap(2, 60), "map2.map": corridorMap(2, 60),
                    "map3.map": corridorMap(2, 60) };
    const opened = await open();
    const upload = await uploadFiles(opened.page, fixtureFiles("long", files));
    check(!upload.error, `the upload said: ${upload.text}`);
    await reload(opened);
    await waitStill(opened.page, "the title");
    await opened.page.keyboard.down("ArrowRight");
    await sleep(3000);
    await opened.page.keyboard.up("ArrowRight");
    await sleep(1500);
    await tap(opened.page, "F6");
    await waitFor(opened.page, () => EchoMaze.files.playerFiles().includes("SAVEGAME.SAV") &&
                  !EchoMaze.files.busy(), 10000, "F6 stored no SAVEGAME.SAV");
    const saved = await storedFile(opened.page, "SAVEGAME.SAV");
    check(saved.length === 3 && saved[0] === 0 && saved[1] > 2,
          `SAVEGAME.SAV holds ${Array.from(saved)}`);

    await reload(opened);
    check(sameBytes(await storedFile(opened.page, "SAVEGAME.SAV"), saved),
          "SAVEGAME.SAV did not come back after the reload");
    await waitStill(opened.page, "the title after the reload");
    await tap(opened.page, "Space");
    await sleep(2000);
    await tap(opened.page, "F9");
    const shot = await waitStill(opened.page, "play after F9");
    const sim = runGameSim("load-sim", { ...files, "SAVEGAME.SAV": saved },
                           "@112 tap Space; play+30 tap F9; play+120 picture " +
                           join(work, "loaded.png") + "; play+121 tap Esc");
    check(sim.status === 0, `game-sim ended with ${sim.status}: ${sim.stderr}`);
    samePicture(shot, readPng(join(work, "loaded.png")), "the loaded position");
  },

  // setup in the page changes the frequency, writes new maps and VESK.CFG;
  // the game then plays its clicks at the new frequency.
  async setup_frequency() {
    const kFrequency = "Częstotliwość dźwięku (w hz):";
    // The screens are setup-sim's, pixel for pixel in the console font: the
    // Polish letters, the shades and the shadow.
    const simDir = join(work, "setup-sim");
    mkdirSync(simDir, { recursive: true });
    const screens = textPictures({ setupSim: args.setupSim, keys: "dump Right Down Down Enter dump",
                                   cwd: simDir });
    const { page } = await open("setup.html");
    await waitFor(page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2000")),
                  10000, "setup never showed the frequency 2000", kFrequency);
    await waitText(page, [screens[0]], "setup's menu");
    await tap(page, "ArrowRight");
    await waitFor(page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2025")),
                  5000, "Right did not raise the frequency to 2025", kFrequency);
    // New maps: the generator's item, the difficulty chooser, its default.
    for (const key of ["ArrowDown", "ArrowDown", "Enter"]) await tap(page, key);
    await waitFor(page, () => EchoMaze.screen.textLines().some((l) => l.includes("poziom trudno")),
                  5000, "the difficulty chooser never showed");
    await waitText(page, [screens[1]], "setup's difficulty chooser");
    await tap(page, "Enter");
    await waitFor(page, () => EchoMaze.files.playerFiles().filter((n) => /^map\d\.map$/.test(n)).length === 3 &&
                  !EchoMaze.files.busy(), 10000, "setup stored no new maps");
    for (const key of ["ArrowUp", "ArrowUp", "ArrowUp"]) await tap(page, key);
    await sleep(200);
    await tap(page, "Enter");
    const end = await waitEnd(page, 10000);
    check(end.code === 0, `setup ended with ${end.code}`);
    await waitFor(page, () => !EchoMaze.files.busy(), 10000, "VESK.CFG was never stored");
    const written = await storedFile(page, "VESK.CFG");
    check(sameBytes(written, config(2025, 1, 0x101)),
          `VESK.CFG holds ${written === null ? "nothing" : Array.from(written)}`);
    for (const n of [1, 2, 3]) {
      const map = await storedFile(page, `map${n}.map`);
      check(map !== null && map.length === 4096 && map.includes(2) && map.includes(3),
            `setup's map${n}.map is no map with a start and an exit`);
      check(!sameBytes(map, readFileSync(join(args.data, `map${n}.map`))),
            `map${n}.map is still the shipped one`);
    }

    await page.close();
    const game = await open("index.html");
    await waitStill(game.page, "the title");
    await tap(game.page, "Space");
    await sleep(3000);
    const scheduled = await game.page.evaluate(() => EchoMaze.speaker.scheduled());
    const sim = runGameSim("setup-sim", { "VESK.CFG": written }, "@112 tap Space; play+180 tap Esc");
    const tone = speakerLog(join(sim.dir, "speaker.txt")).find((e) => e.tone > 0).tone;
    const played = scheduled.filter((e) => e.tone > 0);
    check(played.length > 0, "the game played no click");
    check(played.every((e) => Math.round(e.tone) === tone),
          `the clicks played at ${[...new Set(played.map((e) => e.tone))]} Hz, game-sim's at ${tone}`);
  },

  // The browser's automatic repeat of a held key is the make code again: in
  // setup each one raises the frequency by a step, as on a PC.
  async key_repeat() {
    const kFrequency = "Częstotliwość dźwięku (w hz):";
    const { page } = await open("setup.html");
    await waitFor(page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2000")),
                  10000, "setup never showed the frequency 2000", kFrequency);
    // The first down is the press, the next two the keyboard's repeats.
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.down("ArrowRight");
      await sleep(100);
    }
    await page.keyboard.up("ArrowRight");
    await waitFor(page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2075")),
                  5000, "a press and two repeats did not raise the frequency to 2075", kFrequency);
  },

  // The picture scales by whole steps; the game's keys do not scroll or
  // reload the page (the browser's own F5 does); when the page loses the
  // keyboard a held key is released, so the player glides to rest;
  // Alt+Enter goes fullscreen.
  async keys() {
    const files = { "map1.map": corridorMap(2, 60), "map2.map": corridorMap(2, 60),
                    "map3.map": corridorMap(2, 60) };
    const { page } = await open();
    const upload = await uploadFiles(page, fixtureFiles("keys", files));
    check(!upload.error, `the upload said: ${upload.text}`);
    await reload(pages[0]);
    await page.evaluate(() => {
      window.seenKeys = [];
      // Added after the page's own listener: sees what it did with the key.
      window.addEventListener("keydown", (e) => window.seenKeys.push([e.code, e.defaultPrevented]));
    });
    await waitStill(page, "the title");
    // Whole steps of scaling: 2x where 2x fits, 1x where only that does.
    for (const [width, height, expected] of [[1300, 1080, "1280px"], [1100, 700, "640px"]]) {
      await page.setViewport({ width, height });
      await waitFor(page, (w) => document.getElementById("screen").style.width === w, 5000,
                    `a ${width}x${height} page does not show the picture ${expected} wide`, expected);
    }
    await page.keyboard.down("ArrowRight");
    await sleep(2500);
    const moving = await canvasPixels(page);
    await sleep(300);
    check(!moving.data.equals((await canvasPixels(page)).data), "the player does not move");
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    await waitStill(page, "the player after the page lost the keyboard", 5000);
    await page.keyboard.up("ArrowRight");
    for (const key of ["ArrowDown", "F3", "F6", "F9", "Space", "F5"]) {
      await page.keyboard.down(key);
      await page.keyboard.up(key);
    }
    const seen = await page.evaluate(() => window.seenKeys);
    const prevented = Object.fromEntries(seen.map(([code, done]) => [code, done]));
    for (const key of ["ArrowRight", "ArrowDown", "F3", "F6", "F9", "Space"]) {
      check(prevented[key] === true, `${key} was left to the browser`);
    }
    check(prevented.F5 === false, "F5 was kept from the browser");
    await page.keyboard.down("AltLeft");
    await page.keyboard.press("Enter");
    await page.keyboard.up("AltLeft");
    await waitFor(page, () => document.fullscreenElement !== null, 5000,
                  "Alt+Enter did not go fullscreen");
  },

  // Without Web Audio the game plays on silently after one console line.
  async no_audio() {
    const page = await browser.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    const messages = [];
    page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
    page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error) }));
    pages.push({ page, messages });
    await page.goto(server.url, { waitUntil: "load" });
    await waitStill(page, "the title");
    await tap(page, "Space");
    await sleep(2000);
    await tap(page, "Escape");
    const end = await waitEnd(page, 10000);
    check(end.code === 0, `the game ended with ${end.code}`);
    const lines = messages.filter((m) => /sound/.test(m.text));
    check(lines.length === 1 && /^Echo Maze: no sound/.test(lines[0].text),
          `the console said ${JSON.stringify(lines)}`);
  },

  // A map that went bad in the browser's storage stops start-up with the
  // game's run-time error, on the page.
  async error_screen() {
    const first = await open();
    await first.page.evaluate(() => new Promise((done, fail) => {
      const request = indexedDB.open("echo-maze", 1);
      request.onsuccess = () => {
        const transaction = request.result.transaction("files", "readwrite");
        transaction.objectStore("files").put(new Uint8Array(100), "map2.map");
        transaction.oncomplete = () => { request.result.close(); done(); };
        transaction.onerror = () => fail(transaction.error);
      };
      request.onerror = () => fail(request.error);
    }));
    await reload(first);
    await waitStill(first.page, "the title");
    await tap(first.page, "Space");
    const end = await waitEnd(first.page, 15000);
    check(end.code === 100, `start-up ended with ${end.code}`);
    const status = await first.page.evaluate(() => document.getElementById("status").textContent);
    check(status.startsWith("Runtime error 100: read past end of file (map2.map)"),
          `the page said ${JSON.stringify(status)}`);
  },

  // Setup open in one tab (new maps made), the game then played and saved in
  // another, then setup saved: every file stays, each as its page wrote it.
  async tabs_setup_first() {
    const setup = await open("setup.html");
    await setupNewMaps(setup.page);
    const maps = await storedRecords(setup.page);
    checkRecords(maps, { "map1.map": true, "map2.map": true, "map3.map": true }, "after new maps");
    const game = await openWaiting("index.html");
    await playHere(game, setup);
    check(sameBytes(await storedFile(game.page, "map1.map"), maps["map1.map"]),
          "the game did not read setup's new map1.map");
    await playAndSave(game.page);
    const saved = await storedFile(game.page, "SAVEGAME.SAV");
    checkRecords(await storedRecords(game.page), { ...maps, "SAVEGAME.SAV": saved }, "after F6");
    await playHere(setup, game);
    await setupSaveAndEnd(setup.page, 0);
    checkRecords(await storedRecords(setup.page),
                 { ...maps, "SAVEGAME.SAV": saved, "VESK.CFG": config(2000, 1, 0x101) },
                 "after setup saved");
  },

  // The game open first (the shipped maps), setup then makes new maps and
  // a new frequency in another tab, then F6 in the game's tab: setup's maps
  // and VESK.CFG stay, and the game plays them.
  async tabs_game_first() {
    const game = await open("index.html");
    await waitStill(game.page, "the title");
    const setup = await openWaiting("setup.html");
    await playHere(setup, game);
    await setupNewMaps(setup.page);
    await tap(setup.page, "ArrowUp");
    await tap(setup.page, "ArrowUp");
    await tap(setup.page, "ArrowRight");
    await setupSaveAndEnd(setup.page, 0);
    const written = await storedRecords(setup.page);
    checkRecords(written, { "map1.map": true, "map2.map": true, "map3.map": true,
                            "VESK.CFG": config(2025, 1, 0x101) }, "after setup saved");
    await playHere(game, setup);
    check(sameBytes(await storedFile(game.page, "map2.map"), written["map2.map"]),
          "the game did not read setup's new map2.map afresh");
    await playAndSave(game.page);
    checkRecords(await storedRecords(game.page),
                 { ...written, "SAVEGAME.SAV": await storedFile(game.page, "SAVEGAME.SAV") },
                 "after F6 in the game's tab");
  },

  // Three pages: the second and the third press Play here at once. Exactly
  // one of them plays (the one that asked last), the other two say where the
  // game went.
  async tabs_three() {
    const first = await open();
    const second = await openWaiting();
    const third = await openWaiting();
    // Both buttons pressed together (from script: a page in the background
    // draws nothing that a click of the protocol could wait for).
    await Promise.all([second, third].map((opened) => opened.page.evaluate(() =>
      document.getElementById("elsewhere-button").click())));
    const playing = async () => {
      const states = [];
      for (const opened of [first, second, third]) {
        states.push(await opened.page.evaluate(() => EchoMaze.tabs.state() +
          (EchoMaze.tabs.playing() && Module.calledRun ? ":running" : "")));
      }
      return states;
    };
    const end = Date.now() + 20000;
    let states = await playing();
    while (Date.now() < end && !(states.filter((s) => s === "playing:running").length === 1 &&
                                 states.filter((s) => s === "gone").length === 2)) {
      await sleep(100);
      states = await playing();
    }
    check(states[0] === "gone" && states.filter((s) => s === "playing:running").length === 1 &&
          states.filter((s) => s === "gone").length === 2,
          `the three pages are ${states.join(", ")}`);
    for (const opened of [first, second, third]) {
      if (await opened.page.evaluate(() => EchoMaze.tabs.state() === "gone")) {
        check(/went to another tab/.test(await noticeOf(opened.page)),
              `a page that gave up says ${await noticeOf(opened.page)}`);
      }
    }
  },

  // A second game tab takes over in the middle of play, right after an F6:
  // the first stores SAVEGAME.SAV and stops where it waits (no more
  // pictures, no more sound), the second reads it and plays on from it.
  async tabs_take_over() {
    const files = { "map1.map": corridorMap(2, 60), "map2.map": corridorMap(2, 60),
                    "map3.map": corridorMap(2, 60) };
    const first = await open();
    const upload = await uploadFiles(first.page, fixtureFiles("take-over", files));
    check(!upload.error, `the upload said: ${upload.text}`);
    await reload(first);
    await waitStill(first.page, "the title");
    await tap(first.page, "Space");
    await first.page.keyboard.down("ArrowRight");
    await sleep(1500);
    await first.page.keyboard.up("ArrowRight");
    const second = await openWaiting();
    await first.page.bringToFront();
    await tap(first.page, "F6");
    await playHere(second, first);
    const saved = await storedFile(second.page, "SAVEGAME.SAV");
    check(saved !== null && saved.length === 3, "the second tab found no SAVEGAME.SAV");
    const stopped = await first.page.evaluate(() => ({
      refreshes: EchoMaze.screen.refreshTimes.length, sounds: EchoMaze.speaker.scheduled().length,
      upload: document.getElementById("upload").disabled,
      label: document.getElementById("screen").getAttribute("aria-label"),
    }));
    check(stopped.upload, "the page that gave up still takes uploads");
    check(/went to another tab/.test(stopped.label), `its picture's label is ${stopped.label}`);
    await waitStill(second.page, "the second tab's title");
    await tap(second.page, "Space");
    await sleep(500);
    await tap(second.page, "F9");
    await second.page.keyboard.down("ArrowRight");
    await sleep(1000);
    await second.page.keyboard.up("ArrowRight");
    const later = await first.page.evaluate(() => ({
      refreshes: EchoMaze.screen.refreshTimes.length, sounds: EchoMaze.speaker.scheduled().length,
    }));
    check(later.refreshes === stopped.refreshes && later.sounds === stopped.sounds,
          `the page that gave up showed ${later.refreshes - stopped.refreshes} more refreshes`);
    checkRecords(await storedRecords(second.page), { ...files, "SAVEGAME.SAV": saved },
                 "after the take-over");
  },

  // A phone's viewport, touch alone: a tap leaves the title, the pad plays
  // level 1 to its exit (a slide to a diagonal holds two arrows, a second
  // finger on F6 at the same time a third key), F6, F3 and F9 from their
  // buttons; setup's buttons change a value and save it.
  async touch() {
    const files = { "map1.map": corridorMap(2, 6), "map2.map": corridorMap(2, 60),
                    "map3.map": corridorMap(2, 60) };
    const setupUpload = await open();
    const upload = await uploadFiles(setupUpload.page, fixtureFiles("touch", files));
    check(!upload.error, `the upload said: ${upload.text}`);
    await setupUpload.page.close();

    const game = await openPhone();
    const layout = await layoutOf(game.page);
    check(!overlaps(layout.canvas, layout.panel), "the touch controls cover the picture");
    await waitStill(game.page, "the title");
    await touchTap(game, "#screen");
    await waitLabel(game.page, /level 1$/, "a tap on the title");
    // The pad: a finger on its right part, slid to its lower right corner,
    // a second finger on F6 meanwhile.
    const right = { ...(await centreOf(game.page, "#pad", 0.4, 0)), id: 1 };
    const downRight = { ...(await centreOf(game.page, "#pad", 0.4, 0.4)), id: 1 };
    const f6 = { ...(await centreOf(game.page, "#touch-f6")), id: 2 };
    await touches(game.touch, "touchStart", [right]);
    check((await game.page.evaluate(() => EchoMaze.keys.pressed())).join() === "ArrowRight",
          "a finger on the pad's right part does not hold Right alone");
    await waitLabel(game.page, /level 2$/, "the pad held right along level 1's corridor");
    await touches(game.touch, "touchMove", [downRight]);
    const diagonal = (await game.page.evaluate(() => EchoMaze.keys.pressed())).join();
    await touches(game.touch, "touchStart", [downRight, f6]);
    const both = (await game.page.evaluate(() => EchoMaze.keys.pressed())).join();
    await touches(game.touch, "touchEnd", [downRight]);
    await touches(game.touch, "touchEnd", []);
    const none = (await game.page.evaluate(() => EchoMaze.keys.pressed())).join();
    check(diagonal === "ArrowDown,ArrowRight", `the slide to the diagonal holds ${diagonal}`);
    check(both === "ArrowDown,ArrowRight,F6", `two fingers hold ${both}`);
    check(none === "", `lifted fingers still hold ${none}`);
    await waitFor(game.page, () => EchoMaze.files.playerFiles().includes("SAVEGAME.SAV") &&
                  !EchoMaze.files.busy(), 10000, "the F6 button stored no SAVEGAME.SAV");
    const saved = await storedFile(game.page, "SAVEGAME.SAV");
    check(saved[0] === 1, `SAVEGAME.SAV holds level ${saved[0]}, not the second`);
    await touchTap(game, "#touch-f3");
    await waitLabel(game.page, /level 1$/, "the F3 button");
    await touchTap(game, "#touch-f9");
    await waitLabel(game.page, /level 2$/, "the F9 button");
    await touchTap(game, "#touch-escape");
    const end = await waitEnd(game.page, 10000);
    check(end.code === 0, `the Esc button ended the game with ${end.code}`);
    await game.page.close();

    const kFrequency = "Częstotliwość dźwięku (w hz):";
    const setup = await openPhone("setup.html");
    await waitFor(setup.page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2000")),
                  10000, "setup never showed the frequency 2000", kFrequency);
    await touchTap(setup, "#touch-right");
    await waitFor(setup.page, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2025")),
                  5000, "the Right button did not raise the frequency", kFrequency);
    await touchTap(setup, "#touch-up");
    await touchTap(setup, "#touch-enter");
    const setupEnd = await waitEnd(setup.page, 10000);
    check(setupEnd.code === 0, `setup ended with ${setupEnd.code}`);
    await waitFor(setup.page, () => !EchoMaze.files.busy(), 10000, "VESK.CFG was never stored");
    const written = await storedFile(setup.page, "VESK.CFG");
    check(sameBytes(written, config(2025, 1, 0x101)), `VESK.CFG holds ${written}`);
  },

  // axe-core finds nothing on either page in any state; the picture's label
  // says what it shows; Tab and Shift+Tab walk out of the picture and
  // through every control, and keys on a control are not the game's.
  async access() {
    const { page } = await open();
    await waitStill(page, "the title");
    await waitLabel(page, /^Echo Maze: the title screen$/, "the title");
    check(await page.evaluate(() => document.getElementById("status").getAttribute("role")) === "status",
          "the status line is not announced");
    await audit(page, "the title");
    // Tab from the picture through the controls, Shift+Tab back.
    const walk = [];
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press("Tab");
      walk.push(await page.evaluate(() => {
        const e = document.activeElement;
        return e.id || (e.tagName === "A" ? `a:${e.getAttribute("href")}` : e.tagName === "SUMMARY"
          ? `summary:${e.parentElement.id}` : e.tagName);
      }));
    }
    for (const control of ["fullscreen", "a:setup.html", "upload", "summary:files", "keys-help-summary"]) {
      check(walk.includes(control), `Tab never reached ${control} (${walk.join(" ")})`);
    }
    check(walk[0] === "fullscreen", `Tab from the picture went to ${walk[0]}`);
    await page.focus("#fullscreen");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    check(await page.evaluate(() => document.activeElement.id) === "screen",
          "Shift+Tab from the first control did not go back to the picture");
    await page.click("#keys-help summary");
    await audit(page, "the title, the keys listed");
    await page.focus("#screen");
    await tap(page, "Space");
    await waitLabel(page, /^Echo Maze: level 1$/, "play");
    await audit(page, "play");
    await tap(page, "Escape");
    await waitEnd(page, 10000);
    await waitLabel(page, /^Echo Maze: the statistics$/, "the statistics");
    await audit(page, "the statistics");

    const second = await openWaiting();
    await audit(second.page, "a second page waiting");

    const kFrequency = "Częstotliwość dźwięku (w hz):";
    await page.close();
    await second.page.close();
    const setup = (await open("setup.html")).page;
    await waitFor(setup, (text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2000")),
                  10000, "setup never showed the frequency 2000", kFrequency);
    await waitLabel(setup, /^Echo Maze setup: setup's screen$/, "setup");
    await audit(setup, "setup");
    // Right on the focused Fullscreen button is the button's, not setup's.
    await setup.focus("#fullscreen");
    await tap(setup, "ArrowRight");
    await setup.focus("#screen");
    await sleep(300);
    check(await setup.evaluate((text) => EchoMaze.screen.textLines().some((l) => l.includes(text + "2000")),
                               kFrequency), "a key on a control reached setup");
    await setup.close();

    for (const path of ["", "setup.html"]) {
      const phone = await openPhone(path);
      await sleep(500);
      await audit(phone.page, `the touch layout of ${path || "the game"}`);
      await phone.page.close();
    }
  },

  // The picture gets the largest whole step the viewport allows, the
  // page's panel beside or under it, never over it: common screens less the
  // browser's bars, modes from VESK.CFG, setup's text mode, a phone.
  async scale() {
    const table = [
      // viewport, mode (null: setup's text screen), width shown, panel beside
      { viewport: [1920, 970], mode: 0x101, width: 1280, beside: true },
      { viewport: [1920, 970], mode: 0x100, width: 1280, beside: true },
      { viewport: [1920, 970], mode: 0x103, width: 800, beside: true },
      { viewport: [1920, 970], mode: 0x107, width: 1212, beside: true },
      { viewport: [1366, 657], mode: 0x100, width: 640, beside: true },
      { viewport: [1366, 657], mode: 0x101, width: 640, beside: true },
      { viewport: [1280, 720], mode: 0x101, width: 640, beside: true },
      { viewport: [1300, 1080], mode: 0x101, width: 1280, beside: false },
      { viewport: [2560, 1305], mode: 0x101, width: 1280, beside: true },
      { viewport: [3840, 2045], mode: 0x101, width: 2560, beside: true },
      { viewport: [3840, 2045], mode: 0x105, width: 2048, beside: true },
      { viewport: [1920, 970], mode: null, width: 1440, beside: true },
      { viewport: [1366, 657], mode: null, width: 720, beside: true },
    ];
    let game = null;
    const uploaded = new Set();
    for (const row of table) {
      const what = `${row.viewport.join("x")} ${row.mode === null ? "setup" : "mode 0x" + row.mode.toString(16)}`;
      let page;
      if (row.mode === null) {
        if (game !== null) { await game.page.close(); game = null; }
        page = (await open("setup.html")).page;
      } else {
        if (game === null) game = await open();
        page = game.page;
        if (!uploaded.has(row.mode)) {
          const upload = await uploadFiles(page, fixtureFiles(`scale-${row.mode}`,
                                                              { "VESK.CFG": config(2000, 1, row.mode) }));
          check(!upload.error, `${what}: the upload said ${upload.text}`);
          uploaded.clear();
          uploaded.add(row.mode);
          await reload(game);
        }
      }
      await page.setViewport({ width: row.viewport[0], height: row.viewport[1] });
      await waitFor(page, (w, h) => innerWidth === w && innerHeight === h, 5000,
                    `${what}: the viewport never took its size`, ...row.viewport);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await waitFor(page, (w) => document.getElementById("screen").style.width === w, 5000,
                    `${what}: the picture is not ${row.width}px wide`, `${row.width}px`);
      const layout = await layoutOf(page);
      check(layout.beside === row.beside, `${what}: the panel is ${layout.beside ? "beside" : "under"} the picture`);
      check(!overlaps(layout.canvas, layout.panel), `${what}: the panel covers the picture`);
      check(layout.canvas.left >= 0 && layout.canvas.top >= 0 && layout.canvas.right <= row.viewport[0] &&
            layout.canvas.bottom <= row.viewport[1], `${what}: the picture leaves the viewport`);
      if (row.mode === null) await page.close();
    }
    // A phone, upright and on its side: smaller than the mode, the whole
    // picture shown, the controls under it or beside it.
    const phone = await openPhone();
    for (const [width, height, beside] of [[390, 844, false], [844, 390, true]]) {
      await phone.page.setViewport({ ...kPhone, width, height });
      await waitFor(phone.page, (w, h) => innerWidth === w && innerHeight === h, 5000,
                    `${width}x${height}: the viewport never took its size`, width, height);
      await phone.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const layout = await layoutOf(phone.page);
      check(layout.beside === beside, `${width}x${height}: the controls are not ${beside ? "beside" : "under"} the picture`);
      check(!overlaps(layout.canvas, layout.panel), `${width}x${height}: the controls cover the picture`);
      check(layout.canvas.right <= width && layout.canvas.bottom <= height,
            `${width}x${height}: the picture leaves the viewport`);
    }
  },

  // The service worker keeps the site: loaded once, the server stopped and
  // the browser offline, both pages load again and play, F9 from the stored
  // SAVEGAME.SAV; then a new build served online replaces the cached one,
  // whole.
  async offline() {
    const site = join(work, "site");
    cpSync(args.site, site, { recursive: true });
    const files = { "map1.map": corridorMap(2, 60), "map2.map": corridorMap(2, 60),
                    "map3.map": corridorMap(2, 60) };
    server.stop();
    server = await startServer(args.server, site);
    const port = new URL(server.url).port;
    const opened = await open();
    const page = opened.page;
    const firstBuild = /const kBuild = "(\w+)"/.exec(readFileSync(join(site, "sw.js"), "utf8"))[1];
    await waitFor(page, (build) => navigator.serviceWorker.controller !== null &&
                  caches.has("echo-maze-" + build), 20000, "the service worker never took the page", firstBuild);
    const upload = await uploadFiles(page, fixtureFiles("offline", files));
    check(!upload.error, `the upload said: ${upload.text}`);
    await reload(opened);
    await playAndSave(page);
    const saved = await storedFile(page, "SAVEGAME.SAV");

    await server.stop();
    await page.setOfflineMode(true);
    await reload(opened);
    check(sameBytes(await storedFile(page, "SAVEGAME.SAV"), saved), "offline, SAVEGAME.SAV is gone");
    await waitStill(page, "the title offline");
    await tap(page, "Space");
    await sleep(1000);
    await tap(page, "F9");
    const shot = await waitStill(page, "play after F9 offline");
    const sim = runGameSim("offline-sim", { ...files, "SAVEGAME.SAV": saved },
                           "@112 tap Space; play+30 tap F9; play+120 picture " +
                           join(work, "offline.png") + "; play+121 tap Esc");
    check(sim.status === 0, `game-sim ended with ${sim.status}: ${sim.stderr}`);
    samePicture(shot, readPng(join(work, "offline.png")), "the loaded position offline");
    await page.goto(server.url + "setup.html", { waitUntil: "load" });
    await waitFor(page, () => EchoMaze.screen.textLines().some((l) => l.includes("Generuj nowe mapy")),
                  20000, "setup's page never showed its menu offline");

    // A new build: one file changed, its worker made again as the build makes it.
    appendFileSync(join(site, "page.css"), "/* the next build */\n");
    const made = spawnSync(args.cmake, [`-DSITE_DIR=${site}`,
      `-DTEMPLATE=${join(kSourceDir, "platform/web/service_worker.js.in")}`,
      "-P", join(kSourceDir, "platform/web/service_worker.cmake")], { encoding: "utf8" });
    check(made.status === 0, `the service worker was not made again: ${made.stderr}`);
    const nextBuild = /const kBuild = "(\w+)"/.exec(readFileSync(join(site, "sw.js"), "utf8"))[1];
    check(nextBuild !== firstBuild, "a changed file made no new build id");
    server = await startServer(args.server, site, Number(port));
    await page.setOfflineMode(false);
    await page.goto(server.url, { waitUntil: "load" });
    await waitFor(page, (build) => caches.keys().then((names) =>
      names.length === 1 && names[0] === "echo-maze-" + build), 20000,
                  "the new build never replaced the cached one", nextBuild);
    await reload(opened);
    const css = await page.evaluate(() => fetch("page.css").then((r) => r.text()));
    check(css.endsWith("/* the next build */\n"), "the page still gets the old build's page.css");
    // Every file in the cache is the new build's.
    const cached = await page.evaluate(async (build) => {
      const cache = await caches.open("echo-maze-" + build);
      const result = {};
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const hash = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
                                (b) => b.toString(16).padStart(2, "0")).join("");
        result[new URL(request.url).pathname.slice(1)] = hash;
      }
      return result;
    }, nextBuild);
    const listed = JSON.parse(/const kFiles = (\{[^}]*\})/.exec(readFileSync(join(site, "sw.js"), "utf8"))[1]);
    check(JSON.stringify(Object.entries(cached).sort()) === JSON.stringify(Object.entries(listed).sort()),
          "the cache holds files that are not the new build's");
  },

  // The site is installable: chromium finds nothing missing in its
  // manifest and worker.
  async install() {
    const { page } = await open();
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 20000,
                  "the service worker never took the page");
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0,
          `chromium says: ${installabilityErrors.map((e) => e.errorId).join(", ")}`);
    const manifest = await page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
    check(manifest.start_url === "index.html" && manifest.icons.some((i) => i.sizes === "256x256"),
          "the manifest has no start URL or no large icon");
  },

  // A game played in the page with real key events is recorded: its
  // recording is offered for download as last.emrec (the one before as
  // previous.emrec), kept in the browser's storage apart from the player's
  // files, and it is a normal recording that the desktop's game and
  // game-sim validate and replay checkpoint for checkpoint. With the Record
  // switch off (remembered across a reload) no game is kept.
  async record_in_page() {
    const opened = await open();
    const page = opened.page;
    check(await page.evaluate(() => document.getElementById("record").checked), "Record is off by default");
    await playShortGame(page);
    await waitFor(page, () => EchoMaze.recordings.list().length === 1, 10000, "the game left no recording");
    check(JSON.stringify(await recordingNames(page)) === JSON.stringify(["last.emrec"]),
          `the page lists ${await recordingNames(page)}`);
    const first = await downloadRecording(page, "last.emrec");
    check(first.subarray(0, 8).equals(Buffer.from([0x45, 0x4D, 0x52, 0x43, 0x0D, 0x0A, 0x1A, 0x0A])),
          "the download is not a recording");
    const path = join(work, "page.emrec");
    writeFileSync(path, first);
    const sim = validate([args.gameSim, "--dir", args.data], path);
    check(sim.status === 0 && /^recorded on: web by Echo Maze /m.test(sim.stdout) &&
          /^checkpoints: all \d+ matched$/m.test(sim.stdout),
          `game-sim --validate: exit ${sim.status}\n${sim.stdout}${sim.stderr}`);
    const replayed = spawnSync(args.gameSim, ["--dir", args.data, "--replay", path], { encoding: "utf8" });
    check(replayed.status === 0, `game-sim --replay: exit ${replayed.status}\n${replayed.stderr}`);
    if (args.game !== "") {
      const desktop = validate([args.game], path);
      check(desktop.status === 0 && checkpointsLine(desktop.stdout) === checkpointsLine(sim.stdout),
            `the desktop's --validate: exit ${desktop.status}\n${desktop.stdout}${desktop.stderr}`);
    }
    // The storage: the recording under a name of its own, the player's
    // SAVEGAME.SAV from F6 as a file of the folder.
    const stored = await storedRecords(page);
    check(Object.keys(stored).sort().join(" ") === "SAVEGAME.SAV recordings/last.emrec",
          `the storage holds ${Object.keys(stored).sort().join(" ")}`);
    check(sameBytes(stored["recordings/last.emrec"], first), "the stored recording is not the one offered");
    check(!(await page.evaluate(() => EchoMaze.files.playerFiles().some((n) => /emrec/.test(n)))),
          "a recording is among the player's files");

    // A second game: the first becomes previous.emrec.
    await reload(opened);
    await playShortGame(page);
    await waitFor(page, () => EchoMaze.recordings.list().length === 2, 10000, "the second game left no recording");
    check(JSON.stringify(await recordingNames(page)) === JSON.stringify(["last.emrec", "previous.emrec"]),
          `the page lists ${await recordingNames(page)}`);
    const kept = await storedRecordings(page);
    check(sameBytes(kept["previous.emrec"], first) && !sameBytes(kept["last.emrec"], first),
          "previous.emrec is not the first game");
    const second = kept["last.emrec"];

    // Record off: the next game is not kept, and the switch stays off.
    await page.click("#record");
    check(/Record is off/.test(await page.evaluate(() => document.getElementById("status").textContent)),
          "the switch said nothing");
    await reload(opened);
    check(!(await page.evaluate(() => document.getElementById("record").checked)),
          "Record is on again after a reload");
    await playShortGame(page);
    await sleep(500);
    const after = await storedRecordings(page);
    check(sameBytes(after["last.emrec"], second) && sameBytes(after["previous.emrec"], first),
          "a game played with Record off was kept");
  },

  // The kept recordings (the desktop's games, and one made in the page) play
  // in the page to their ends, every checkpoint matching, as game-sim
  // validates them; the player's stored files are neither read nor changed
  // by a replay, though the recorded game wrote SAVEGAME.SAV. Paused with
  // Space, the page shows game-sim's replay picture of the same refresh.
  async replay_kept() {
    const opened = await open();
    const page = opened.page;
    const own = await uploadFiles(page, fixtureFiles("own", { "map1.map": corridorMap(3, 50) }));
    check(!own.error, `the upload said: ${own.text}`);
    const before = await storedRecords(page);
    const names = readdirSync(args.recordings).filter((n) => n.endsWith(".emrec")).sort();
    check(names.length > 0, `no recordings in ${args.recordings}`);
    for (const name of names) {
      const path = join(args.recordings, name);
      const sim = validate([args.gameSim, "--dir", args.data], path);
      check(sim.status === 0, `game-sim --validate ${name}: exit ${sim.status}`);
      await uploadRecording(opened, path);
      const pauses = [];
      if (name === "three_levels.emrec") {
        // A few moments of the game, each paused and compared.
        for (const at of [2500, 4500, 7000]) {
          await sleep(at - (pauses.length === 0 ? 0 : pauses[pauses.length - 1].at));
          await tap(page, "Space", 50);
          await waitFor(page, () => EchoMaze.page.pausedAt() !== null, 5000, "Space did not pause the replay");
          const refresh = await page.evaluate(() => EchoMaze.page.pausedAt());
          check(/paused at refresh \d+/.test(await page.evaluate(() => document.getElementById("status").textContent)),
                "the page does not say where the replay stands");
          const shot = await waitStill(page, `the replay paused at refresh ${refresh}`);
          pauses.push({ at, refresh, shot });
          await tap(page, "Space", 50);
          await waitFor(page, () => EchoMaze.page.pausedAt() === null, 5000, "Space did not resume the replay");
        }
        const pictures = pauses.map((p) => `${p.refresh}:${join(work, `replay-${p.refresh}.png`)}`);
        const replay = spawnSync(args.gameSim, ["--dir", args.data, "--replay", path,
                                                ...pictures.flatMap((p) => ["--picture", p])],
                                 { encoding: "utf8" });
        check(replay.status === 0, `game-sim --replay: exit ${replay.status}\n${replay.stderr}`);
        for (const pause of pauses) {
          samePicture(pause.shot, readPng(join(work, `replay-${pause.refresh}.png`)),
                      `${name} paused at refresh ${pause.refresh}`);
        }
      }
      const end = await waitEnd(page, 60000);
      const status = await page.evaluate(() => document.getElementById("status").textContent);
      check(end.code === 0 && status.includes(`The replay of ${name}: ${checkpointsLine(sim.stdout)}.`),
            `${name}: exit ${end.code}, the page said: ${status}; game-sim: ${checkpointsLine(sim.stdout)}`);
      checkStatistics(end.lines, `the end of ${name}`);
      const after = await storedRecords(page);
      check(Object.keys(after).sort().join(" ") === Object.keys(before).sort().join(" ") &&
            Object.entries(before).every(([n, bytes]) => sameBytes(after[n], bytes)),
            `after ${name} the storage holds ${Object.keys(after).sort().join(" ")}`);
      // Enter after the end: the game again, on the player's own files.
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), tap(page, "Enter")]);
      await waitFor(page, () => window.Module && Module.calledRun === true, 20000, "the game never started again");
      check(await page.evaluate(() => EchoMaze.recordings.replaying()) === null, "the replay started again");
      check(sameBytes(await storedFile(page, "map1.map"), corridorMap(3, 50)), "the player's map1.map is gone");
    }
  },

  // A replay's controls: Space pauses (the picture stands still at the
  // refresh the page names) and goes on, Esc ends it there; the game's
  // files are not taken meanwhile, and nothing is stored.
  async replay_controls() {
    const opened = await open();
    const page = opened.page;
    await uploadRecording(opened, join(args.recordings, "three_levels.emrec"));
    check(/Space pauses, Esc ends it/.test(await page.evaluate(() => document.getElementById("status").textContent)),
          "the page does not say how to control the replay");
    await sleep(3000);
    await tap(page, "Space", 50);
    await waitFor(page, () => EchoMaze.page.pausedAt() !== null, 5000, "Space did not pause the replay");
    const refresh = await page.evaluate(() => EchoMaze.page.pausedAt());
    const still = await waitStill(page, "the paused replay");
    await sleep(1000);
    check(still.data.equals((await canvasPixels(page)).data), "the paused replay's picture moves");
    await waitLabel(page, /^Echo Maze: the replay of three_levels\.emrec, paused$/, "the paused replay");
    const refused = await uploadFiles(page, fixtureFiles("during-replay", { "map1.map": corridorMap(2, 9) }));
    check(refused.error && /^map1\.map refused: the page is playing a recording/.test(refused.text),
          `an upload during the replay said: ${refused.text}`);
    await tap(page, "Space", 50);
    await waitFor(page, () => EchoMaze.page.pausedAt() === null, 5000, "Space did not resume the replay");
    let moved = false;
    for (const end = Date.now() + 10000; !moved && Date.now() < end; await sleep(200)) {
      moved = !still.data.equals((await canvasPixels(page)).data);
    }
    check(moved, "the replay did not go on");
    await tap(page, "Escape");
    const end = await waitEnd(page, 10000);
    const status = await page.evaluate(() => document.getElementById("status").textContent);
    const stopped = /The replay of three_levels\.emrec: stopped at refresh (\d+)\./.exec(status);
    check(end.code === 0 && stopped !== null && Number(stopped[1]) > refresh,
          `Esc ended the replay with ${end.code}: ${status}`);
    check(Object.keys(await storedRecords(page)).length === 0, "the replay stored something");
  },

  // A damaged recording (one byte changed, cut short, not a recording at
  // all) is refused with the desktop's own line for it, in the status line:
  // nothing starts and nothing is stored.
  async bad_recording() {
    const opened = await open();
    const page = opened.page;
    const good = readFileSync(join(args.recordings, "three_levels.emrec"));
    const changed = Buffer.from(good);
    changed[changed.length >> 1] ^= 0x20;
    const table = [
      { name: "changed.emrec", bytes: changed, says: "damaged: its checksum does not match" },
      { name: "short.emrec", bytes: good.subarray(0, good.length >> 1),
        says: `cut short: ${good.length >> 1} of ${good.length} bytes` },
      { name: "notes.emrec", bytes: Buffer.from("Echo Maze notes\n"), says: "not an Echo Maze recording" },
    ];
    await waitStill(page, "the title");
    for (const bad of table) {
      const [path] = fixtureFiles(`bad-${bad.name}`, { [bad.name]: bad.bytes });
      if (args.game !== "") {
        const desktop = validate([args.game], path);
        check(desktop.status === 65 && desktop.stderr.trim() === `echo-maze: ${path}: ${bad.says}`,
              `the desktop's game said of ${bad.name}: exit ${desktop.status}, ${desktop.stderr}`);
      }
      const said = await uploadFiles(page, [path]);
      check(said.error && said.text === `${bad.name}: ${bad.says}`, `${bad.name}: the page said ${said.text}`);
      check(await page.evaluate(() => EchoMaze.recordings.replaying() === null && EchoMaze.page.exitCode() === null),
            `${bad.name} started something`);
      const records = Object.keys(await storedRecords(page));
      check(records.length === 0, `${bad.name} left ${records.join(" ")} in the storage`);
    }
    // The game on the page is still the one that was there: it plays.
    await tap(page, "Space");
    await waitLabel(page, /^Echo Maze: level 1$/, "play after the refused recordings");
  },

  // Bad uploads are refused with the game's own error and keep the old file.
  async bad_upload() {
    const { page } = await open();
    const good = await uploadFiles(page, fixtureFiles("good", kCorridors));
    check(!good.error, `the good upload said: ${good.text}`);
    const cases = [
      { name: "map1.map", bytes: new Uint8Array(100),
        says: "map1.map refused: Runtime error 100: read past end of file (map1.map)" },
      { name: "VESK.CFG", bytes: config(2000, 1, 0x123),
        says: "VESK.CFG refused: Unknown screen mode 0x123: choose a resolution in setup." },
      { name: "VESK.CFG", bytes: Uint8Array.from([1, 2, 3, 4]),
        says: "VESK.CFG refused: Runtime error 100: read past end of file (VESK.CFG)" },
      { name: "notes.txt", bytes: new Uint8Array(10), says: "notes.txt refused: notes.txt is not a file" },
      { name: "map1.map", bytes: new Uint8Array((1 << 20) + 1),
        says: "map1.map refused: 1048577 bytes is more than the page takes (1 MiB)." },
    ];
    for (const [index, bad] of cases.entries()) {
      const said = await uploadFiles(page, fixtureFiles(`bad${index}`, { [bad.name]: bad.bytes }));
      check(said.error && said.text.startsWith(bad.says), `${bad.name}: the page said ${said.text}`);
    }
    check(sameBytes(await storedFile(page, "map1.map"), kCorridors["map1.map"]),
          "the refused map replaced the old one");
    check(await storedFile(page, "VESK.CFG") === null, "a refused VESK.CFG was kept");
    await reload(pages[0]);
    check(sameBytes(await storedFile(page, "map1.map"), kCorridors["map1.map"]),
          "after a reload map1.map is not the good one");
  },
};

async function main() {
  if (kListing) {
    console.log(Object.keys(cases).join("\n"));
    return 0;
  }
  if (!existsSync(kChromium)) {
    console.log(`skipped: no ${kChromium}`);
    return kSkipped;
  }
  if (!existsSync(join(args.modules, "node_modules", "puppeteer-core"))) {
    console.log(`skipped: no puppeteer-core in ${args.modules} (bash scripts/web.sh test-deps)`);
    return kSkipped;
  }
  check(existsSync(join(args.site, "index.html")) && existsSync(join(args.site, "game.wasm")),
        `no site in ${args.site}: bash scripts/web.sh build`);
  const run = cases[args.name];
  check(run !== undefined, `no case ${args.name}`);
  puppeteer = requireFrom(args.modules)("puppeteer-core");
  server = await startServer(args.server, args.site);
  browser = await startBrowser(puppeteer);
  try {
    await run();
    for (const { messages } of pages) {
      const errors = errorsOf(messages);
      check(errors.length === 0, `console errors: ${JSON.stringify(errors)}`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`${args.name}: passed`);
  return 0;
}

main().then((code) => {
  rmSync(work, { recursive: true, force: true });
  process.exit(code);
}, (error) => {
  console.error(error instanceof Failure ? `FAILED: ${error.message}` : error);
  console.error(`(work folder kept: ${work})`);
  process.exit(1);
});
