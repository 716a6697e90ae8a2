#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the web package as web hosts serve it: with the right types (the .wasm as
// application/wasm, which the browser needs to compile it while it downloads), gzip at
// level 6 on the fly for text and WebAssembly (nginx's "gzip on" with its default level), and
// the package's precompressed twins (NAME.br, NAME.gz) instead when the browser accepts them
// (nginx's gzip_static and brotli_static). ETag and Last-Modified, no Cache-Control, as a
// host that is not told otherwise. Only 127.0.0.1 unless told.
//
//   node web/serve.js [FOLDER] [--port N] [--host ADDRESS] [--plain] [--no-twins]
//
// FOLDER defaults to the newest dist/vusk-sandwich-*-web; --port to 8000 (0: any free port);
// --plain sends every file as it is, as `python3 -m http.server` does; --no-twins compresses
// on the fly only. As a module: serve(folder, options) -> Promise of a started Server
// (below), whose url, stats, requests, stop() and start() the tests and benchmarks use.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".ico": "image/vnd.microsoft.icon",
  ".mjs": "text/javascript; charset=utf-8",
  ".zip": "application/zip",
  ".svg": "image/svg+xml",
};

// What nginx's gzip_types and a host's defaults compress; images are compressed already.
const kCompressible = new Set([".html", ".js", ".wasm", ".json", ".webmanifest", ".txt", ".css", ".svg"]);

// Which of the client's encodings the file is sent in: a twin on disk first (br before
// gzip), else gzip made now, else none.
function accepts(header, coding) {
  return String(header || "").split(",").some((part) => {
    const [name, ...params] = part.trim().split(";").map((s) => s.trim());
    const q = params.find((p) => p.startsWith("q="));
    return name === coding && !(q && Number(q.slice(2)) === 0);
  });
}

// One folder served on HOST:PORT. start() listens (on the port it had before, when it had
// one) and stop() drops every open connection, as a host gone off the network does, so a
// page can be made to go on without its server.
//
// Options: plain, twins (above); cacheControl, a Cache-Control header for every file (none
// by default, as a host that is not told); page(body, request), which may return another
// body for a page the browser navigates to, in a tab or a frame (the browser test's error
// recorder).
class Server {
  constructor(folder, { port = 0, host = "127.0.0.1", plain = false, twins = true, cacheControl = null,
                        page = null } = {}) {
    this.folder = path.resolve(folder);
    this.port = port;
    this.host = host;
    this.options = { plain, twins, cacheControl, page };
    this.requests = [];  // the path of every request answered, in order
    this.stats = { requests: 0, bytes: 0, byPath: {} };
    this.server = null;
    this.sockets = new Set();
  }

  get url() { return `http://${this.host}:${this.port}/`; }

  async start() {
    if (this.server) return this;
    const server = http.createServer((request, response) => this.answer(request, response));
    server.on("connection", (socket) => {
      this.sockets.add(socket);
      socket.on("close", () => this.sockets.delete(socket));
    });
    await new Promise((resolve, reject) => {
      server.once("error", reject);
      server.listen(this.port, this.host, () => { server.off("error", reject); resolve(); });
    });
    this.server = server;
    this.port = server.address().port;
    return this;
  }

  async stop() {
    const server = this.server;
    if (!server) return;
    this.server = null;
    const closed = new Promise((resolve) => server.close(() => resolve()));
    for (const socket of this.sockets) socket.destroy();
    await closed;
  }

  close() { return this.stop(); }

  answer(request, response) {
    const { plain, twins, cacheControl, page } = this.options;
    const stats = this.stats;
    stats.requests++;
    const send = (status, headers, body) => {
      response.writeHead(status, headers);
      response.end(body);
    };
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://host").pathname);
    } catch {
      send(400, {});
      return;
    }
    this.requests.push(name);
    if (request.method !== "GET" && request.method !== "HEAD") {
      send(405, { Allow: "GET, HEAD" });
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(this.folder, path.normalize(name));
    if (!file.startsWith(this.folder + path.sep)) {
      send(403, {});
      return;
    }
    let info;
    try {
      info = fs.statSync(file);
    } catch {
      send(404, { "Content-Type": "text/plain" }, "Not found\n");
      return;
    }
    if (info.isDirectory()) {
      send(301, { Location: name + "/" });
      return;
    }
    const ext = path.extname(file).toLowerCase();
    const etag = '"' + info.size.toString(16) + "-" + Math.floor(info.mtimeMs).toString(16) + '"';
    const headers = {
      "Content-Type": kTypes[ext] || "application/octet-stream",
      "Last-Modified": info.mtime.toUTCString(),
      ETag: etag,
    };
    if (cacheControl) headers["Cache-Control"] = cacheControl;
    // A page that the recorder is put into differs by how it is fetched: no ETag for it. A
    // page shown in a frame is navigated to as well.
    const navigation = page && ext === ".html" && ["document", "iframe"].includes(request.headers["sec-fetch-dest"]);
    if (page && ext === ".html") {
      headers.Vary = "Sec-Fetch-Dest";
      if (navigation) delete headers.ETag;
    }
    const compressible = !plain && kCompressible.has(ext);
    if (compressible) headers.Vary = headers.Vary ? headers.Vary + ", Accept-Encoding" : "Accept-Encoding";
    if (headers.ETag && request.headers["if-none-match"] === etag) {
      send(304, headers);
      return;
    }
    const wanted = request.headers["accept-encoding"];
    let body = null;
    let stream = null;
    if (navigation) {
      body = page(fs.readFileSync(file), request);
    } else if (compressible && twins) {
      for (const [coding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (accepts(wanted, coding) && fs.existsSync(file + suffix)) {
          body = fs.readFileSync(file + suffix);
          headers["Content-Encoding"] = coding;
          break;
        }
      }
    }
    if (!body && compressible && accepts(wanted, "gzip")) {
      // Chunked, as an on-the-fly compressor sends it: no length known in advance.
      headers["Content-Encoding"] = "gzip";
      stream = fs.createReadStream(file).pipe(zlib.createGzip({ level: 6 }));
    }
    if (!body && !stream) body = fs.readFileSync(file);
    if (body) headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    const count = (n) => {
      stats.bytes += n;
      stats.byPath[name] = (stats.byPath[name] || 0) + n;
    };
    if (body) {
      count(body.length);
      response.end(body);
    } else {
      stream.on("data", (chunk) => count(chunk.length));
      stream.pipe(response);
    }
  }
}

// A server of FOLDER, listening: { url, port, stats, requests, close(), ... }.
function serve(folder, { port = 8000, ...options } = {}) {
  return new Server(folder, { port, ...options }).start();
}

// The newest web package folder in dist/ (./package web), or undefined.
function newestPackage() {
  const dist = path.join(__dirname, "..", "dist");
  const folders = fs.existsSync(dist)
    ? fs.readdirSync(dist).filter((n) => /^vusk-sandwich-.*-web$/.test(n)).map((n) => path.join(dist, n))
    : [];
  folders.sort((a, b) => fs.statSync(a).mtimeMs - fs.statSync(b).mtimeMs);
  return folders.pop();
}

if (require.main === module) {
  const args = process.argv.slice(2);
  const options = {};
  let folder;
  for (let i = 0; i < args.length; i++) {
    const a = args[i];
    if (a === "--port") options.port = Number(args[++i]);
    else if (a === "--host") options.host = args[++i];
    else if (a === "--plain") options.plain = true;
    else if (a === "--no-twins") options.twins = false;
    else if (a.startsWith("-")) {
      console.error("usage: serve.js [FOLDER] [--port N] [--host ADDRESS] [--plain] [--no-twins]");
      process.exit(2);
    } else folder = a;
  }
  folder = folder || newestPackage();
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("No web package to serve: run ./package web first, or name its folder.");
    process.exit(1);
  }
  serve(folder, options).then(
    (s) => console.log(`Serving ${folder} at ${s.url} (Ctrl+C stops)`),
    (e) => {
      console.error(String(e));
      process.exit(1);
    });
}

module.exports = { Server, serve, accepts, newestPackage };
