// The site's own server: the right types (application/wasm for .wasm), gzip
// when asked for, validators (ETag, Last-Modified) with 304 for an unchanged
// file and a new tag for a changed one, nothing outside the site's folder,
// only GET and HEAD.
// Usage: node serve_test.mjs --server FILE
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";

import { startServer } from "./browser.mjs";

const serverScript = process.argv[process.argv.indexOf("--server") + 1];
const work = mkdtempSync(join(tmpdir(), "echo-maze-serve-"));
const site = join(work, "site");
mkdirSync(site);
writeFileSync(join(site, "index.html"), "<!doctype html><p>page</p>");
writeFileSync(join(site, "game.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
writeFileSync(join(work, "secret.txt"), "not the site's");

// A raw request, so that the path goes out as written ("..", "%2e%2e").
function get(url, path, { method = "GET", gzip = false, headers = {} } = {}) {
  return new Promise((done, fail) => {
    const target = new URL(url);
    const outgoing = request({ host: target.hostname, port: target.port, path, method,
                               headers: { ...headers, ...(gzip ? { "Accept-Encoding": "gzip" } : {}) } },
                              (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(chunks) }));
    });
    outgoing.on("error", fail);
    outgoing.end();
  });
}

const server = await startServer(serverScript, site);
try {
  const page = await get(server.url, "/");
  assert.equal(page.status, 200);
  assert.match(page.headers["content-type"], /^text\/html/);
  assert.equal(page.body.toString(), "<!doctype html><p>page</p>");

  const wasm = await get(server.url, "/game.wasm", { gzip: true });
  assert.equal(wasm.status, 200);
  assert.equal(wasm.headers["content-type"], "application/wasm");
  assert.equal(wasm.headers["content-encoding"], "gzip");
  assert.deepEqual([...gunzipSync(wasm.body)], [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);

  // Validators: the tag of the plain and the gzip form differ; an unchanged
  // file is 304 for its tag or its date, a changed one has a new tag.
  assert.equal(page.headers["cache-control"], "no-cache");
  assert.match(page.headers.etag, /^"[\w-]+"$/);
  assert.ok(page.headers["last-modified"]);
  assert.match(page.headers.vary, /Accept-Encoding/);
  assert.notEqual(wasm.headers.etag, (await get(server.url, "/game.wasm")).headers.etag);
  const same = await get(server.url, "/", { headers: { "If-None-Match": page.headers.etag } });
  assert.equal(same.status, 304);
  assert.equal(same.body.length, 0);
  assert.equal((await get(server.url, "/", { headers: { "If-Modified-Since": page.headers["last-modified"] } })).status, 304);
  writeFileSync(join(site, "index.html"), "<!doctype html><p>another page</p>");
  const changed = await get(server.url, "/", { headers: { "If-None-Match": page.headers.etag } });
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.etag, page.headers.etag);
  assert.equal(changed.body.toString(), "<!doctype html><p>another page</p>");

  for (const path of ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/missing.js"]) {
    const answer = await get(server.url, path);
    assert.ok(answer.status === 403 || answer.status === 404, `${path}: ${answer.status}`);
    assert.ok(!answer.body.toString().includes("not the site's"), `${path} left the site`);
  }
  assert.equal((await get(server.url, "/index.html", { method: "POST" })).status, 405);
  assert.equal((await get(server.url, "/index.html", { method: "HEAD" })).status, 200);
  console.log("serve: passed");
} finally {
  server.stop();
  rmSync(work, { recursive: true, force: true });
}
