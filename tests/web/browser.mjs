// What the browser tests share: the site served by the project's own server
// on a free port, Debian's chromium started headless and driven through the
// DevTools protocol (puppeteer-core; no browser is downloaded), and a page
// whose console messages and errors are collected.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const kChromium = process.env.ECHO_CHROMIUM || "/usr/bin/chromium";

// puppeteer-core and pngjs live in the test's own node_modules (scripts/web.sh
// test-deps), not in the source tree.
export function requireFrom(modulesDir) {
  return createRequire(join(resolve(modulesDir), "node_modules", "loader.js"));
}

export async function startServer(serverScript, siteDir, port = 0) {
  const server = spawn(process.execPath, [serverScript, "--dir", siteDir, "--port", String(port)],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const match = /serving (\S+)/.exec(seen);
      if (match) resolve(match[1]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return {
    url,
    stop: () => new Promise((done) => {
      if (server.exitCode !== null) { done(); return; }
      server.removeAllListeners("exit");
      server.on("exit", () => done());
      server.kill("SIGTERM");
    }),
  };
}

export async function startBrowser(puppeteer, extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "echo-maze-chromium-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                "--autoplay-policy=user-gesture-required", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: kChromium, headless: true, args, ignoreDefaultArgs: ["--headless=new"],
    defaultViewport: { width: 1280, height: 960 },
  });
  return {
    browser,
    profile,
    close: async () => {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page that keeps every console message and page error.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error) }));
  page.on("requestfailed", (request) =>
    messages.push({ type: "requestfailed", text: request.url() }));
  await page.goto(url, { waitUntil: "load" });
  return { page, messages };
}

export function errorsOf(messages) {
  return messages.filter((m) => m.type === "error" || m.type === "pageerror" ||
                                m.type === "requestfailed");
}
