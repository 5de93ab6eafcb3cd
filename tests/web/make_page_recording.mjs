// Makes recordings/page_short.emrec of tests/recording: a short game played
// in the page (Debian's chromium, headless, real key events through the
// DevTools protocol) on the shipped maps, and downloaded from the page's
// list of recordings, as a player would. The test command validates it
// with the other kept recordings (recording_sim_test.py kept_recordings)
// and plays it in the page (web_test.mjs replay_kept).
//
// Usage (after bash scripts/web.sh build and bash scripts/web.sh test-deps):
//   node tests/web/make_page_recording.mjs
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { openPage, requireFrom, startBrowser, startServer } from "./browser.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const output = join(root, "tests", "recording", "recordings", "page_short.emrec");
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function tap(page, key, hold = 150) {
  await page.keyboard.down(key);
  await sleep(hold);
  await page.keyboard.up(key);
}

const puppeteer = requireFrom(join(root, "build", "web-test"))("puppeteer-core");
const server = await startServer(join(root, "platform", "web", "serve.mjs"), join(root, "build", "web"));
const browser = await startBrowser(puppeteer);
const downloads = mkdtempSync(join(tmpdir(), "echo-maze-page-recording-"));
try {
  const { page } = await openPage(browser.browser, server.url);
  await page.waitForFunction(() => window.Module && Module.calledRun === true, { timeout: 20000 });
  await sleep(3000);  // the title, slid in and still
  await tap(page, "Space");
  await page.keyboard.down("ArrowRight");
  await sleep(700);
  await page.keyboard.up("ArrowRight");
  await tap(page, "F6");
  await tap(page, "ArrowDown", 400);
  await tap(page, "F9");
  await sleep(500);
  await tap(page, "Escape");
  await page.waitForFunction(() => EchoMaze.page.exitCode() !== null &&
                             EchoMaze.recordings.list().length > 0, { timeout: 10000 });
  const session = await browser.browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.evaluate(() => { document.getElementById("recordings").open = true; });
  await page.click("#recording-list a");
  const saved = join(downloads, "last.emrec");
  for (let i = 0; i < 100 && !existsSync(saved); ++i) await sleep(100);
  writeFileSync(output, readFileSync(saved));
  console.log(`${output}: ${readFileSync(output).length} bytes`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(downloads, { recursive: true, force: true });
}
