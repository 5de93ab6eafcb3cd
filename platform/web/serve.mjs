// A small static server for the site: node serve.mjs --dir DIR [--port N]
// [--host ADDRESS]. Port 0 takes a free port; the line "serving URL" on
// standard output says which. .wasm goes out as application/wasm, and
// responses are gzip-compressed when the browser accepts it.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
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
    let body = await readFile(file);
    const headers = {
      "Content-Type": kTypes[extname(file).toLowerCase()] || "application/octet-stream",
      "Cache-Control": "no-cache",
    };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = gzipSync(body, { level: 9 });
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
