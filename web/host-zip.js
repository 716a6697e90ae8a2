#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The zip a game host takes (itch.io, Netlify's and Cloudflare's uploads, GitHub Pages'
// folder): every file of a packed web folder (web/pack.js) at the zip's top, index.html
// among them, without the precompressed twins. A host serves a file as it is, and one named
// NAME.br as Brotli whatever the browser asked for, so the twins are of use only to a server
// of one's own that chooses between them (web/serve.js, the nginx and Apache recipes).
//
//   node web/host-zip.js FOLDER ZIP
//
// As a module: hostFiles(folder) and writeZip(folder, names, zip).
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { filesUnder, isTwin } = require("./pack");

// itch.io refuses a zip of more files than this.
const kMostFiles = 1000;

// The folder's files a host is given: all but NAME.br and NAME.gz beside a NAME.
function hostFiles(folder) {
  return filesUnder(folder).filter((name) => !isTwin(folder, name));
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A date as a zip entry holds it: MS-DOS time and date, in local time, to two seconds.
function dosTime(date) {
  const year = Math.max(date.getFullYear(), 1980);
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// Writes `names` (paths under `folder`, with forward slashes) into a new zip, each deflated
// unless that would make it larger. Plain zip: no entry or zip reaches 4 GiB here.
function writeZip(folder, names, zip) {
  if (names.length > kMostFiles) throw new Error(`${names.length} files: a host takes ${kMostFiles} at most`);
  const parts = [];
  const central = [];
  let offset = 0;
  for (const name of names) {
    const file = path.join(folder, name);
    const bytes = fs.readFileSync(file);
    const deflated = zlib.deflateRawSync(bytes, { level: 9 });
    const stored = deflated.length >= bytes.length;
    const data = stored ? bytes : deflated;
    const when = dosTime(fs.statSync(file).mtime);
    const nameBytes = Buffer.from(name, "utf8");
    const crc = crc32(bytes);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);          // version needed: deflate
    local.writeUInt16LE(0x0800, 6);      // names in UTF-8
    local.writeUInt16LE(stored ? 0 : 8, 8);
    local.writeUInt16LE(when.time, 10);
    local.writeUInt16LE(when.date, 12);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(bytes.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    local.writeUInt16LE(0, 28);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE((3 << 8) | 20, 4);  // made on Unix, so the mode below is read
    local.copy(entry, 6, 4, 28);            // version needed to the name's length, as above
    entry.writeUInt16LE(0, 30);             // extra field
    entry.writeUInt16LE(0, 32);             // comment
    entry.writeUInt16LE(0, 34);             // disk
    entry.writeUInt16LE(0, 36);             // internal attributes
    entry.writeUInt32LE(((0o100644 << 16) >>> 0), 38);
    entry.writeUInt32LE(offset, 42);
    parts.push(local, nameBytes, data);
    central.push(entry, nameBytes);
    offset += local.length + nameBytes.length + data.length;
  }
  const directory = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(names.length, 8);
  end.writeUInt16LE(names.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  fs.writeFileSync(zip, Buffer.concat([...parts, directory, end]));
}

if (require.main === module) {
  const [folder, zip] = process.argv.slice(2);
  if (!folder || !zip || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: host-zip.js FOLDER ZIP   (FOLDER holds index.html)");
    process.exit(2);
  }
  const names = hostFiles(folder);
  fs.rmSync(zip, { force: true });
  writeZip(folder, names, zip);
  console.log(`== ${zip}: ${names.length} files, index.html at its top, without the twins`);
}

module.exports = { hostFiles, writeZip, kMostFiles };
