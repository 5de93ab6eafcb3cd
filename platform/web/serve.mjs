// A small static server for the site: node serve.mjs --dir DIR [--port N]
// [--host ADDRESS]. Port 0 takes a free port; the line "serving URL" on
// standard output says which. .wasm goes out as application/wasm, and
// responses are gzip-compressed when the browser accepts it. Every file goes
// out with validators (a strong ETag of its bytes, Last-Modified) and
// Cache-Control: no-cache, so a browser keeps it but asks again each time
// (304 when it is unchanged): the site's names carry no build in them, and
// the service worker must be seen anew at every visit.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".bmp": "image/bmp",
  ".map": "application/octet-stream",
  ".data": "application/octet-stream",
};

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const root = resolve(option("--dir", "."));
const port = Number(option("--port", "8080"));
const host = option("--host", "127.0.0.1");

// The bytes, tag and gzip form of each file, made again when it changed.
const known = new Map();
async function contentOf(file, info) {
  const seen = known.get(file);
  if (seen && seen.mtimeMs === info.mtimeMs && seen.size === info.size) return seen;
  const body = await readFile(file);
  const tag = createHash("sha256").update(body).digest("base64url").slice(0, 27);
  const entry = { mtimeMs: info.mtimeMs, size: info.size, body, tag, gzip: null };
  known.set(file, entry);
  return entry;
}

function matches(header, tag) {
  return (header || "").split(",").some((t) => t.trim().replace(/^W\//, "") === tag);
}

const server = createServer(async (request, response) => {
  try {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    const info = await stat(file);
    if (!info.isFile()) throw Object.assign(new Error("not a file"), { code: "ENOENT" });
    const content = await contentOf(file, info);
    const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
    const tag = `"${content.tag}${gzip ? "-gz" : ""}"`;
    const headers = {
      "Content-Type": kTypes[extname(file).toLowerCase()] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "ETag": tag,
      "Last-Modified": new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
      "Vary": "Accept-Encoding",
    };
    const since = Date.parse(request.headers["if-modified-since"] || "");
    if (matches(request.headers["if-none-match"], tag) ||
        (request.headers["if-none-match"] === undefined && since >= Math.floor(info.mtimeMs / 1000) * 1000)) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = content.body;
    if (gzip) {
      if (content.gzip === null) content.gzip = gzipSync(body, { level: 9 });
      body = content.gzip;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  } catch (error) {
    const missing = error && (error.code === "ENOENT" || error.code === "ENOTDIR");
    response.writeHead(missing ? 404 : 500, { "Content-Type": "text/plain" });
    response.end(missing ? "not found\n" : "server error\n");
  }
});

server.listen(port, host, () => {
  const address = server.address();
  console.log(`serving http://${host}:${address.port}/ from ${root}`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
