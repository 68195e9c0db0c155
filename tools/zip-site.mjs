// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// Writes a zip of the named files of a folder that is the same bytes
// wherever and whenever it is made: the files in the order given, each
// deflated, dated by one instant in UTC, with the mode 644 and nothing of
// the file system besides its contents: no owner, no access or change
// times, no local time zone.
//
// Usage: node tools/zip-site.mjs ZIP DIR DATE FILE...
//   DATE is any date Date.parse reads, such as a changelog's trailer.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const Crc32Table = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = Crc32Table[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// MS-DOS's time and date fields, which have no zone: the instant's in UTC.
function dosDateTime(instant) {
  const at = new Date(instant);
  if (Number.isNaN(at.getTime()) || at.getUTCFullYear() < 1980) throw new Error(`no date for a zip: ${instant}`);
  const time = (at.getUTCHours() << 11) | (at.getUTCMinutes() << 5) | (at.getUTCSeconds() >> 1);
  const date = ((at.getUTCFullYear() - 1980) << 9) | ((at.getUTCMonth() + 1) << 5) | at.getUTCDate();
  return { time, date };
}

function zipFiles(dir, names, instant) {
  const { time, date } = dosDateTime(instant);
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const name of names) {
    const contents = fs.readFileSync(path.join(dir, name));
    const packed = zlib.deflateRawSync(contents, { level: 9 });
    const entryName = Buffer.from(name.split(path.sep).join("/"), "utf8");
    const crc = crc32(contents);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4); // the version needed to extract: deflate
    local.writeUInt16LE(0x0800, 6); // names in UTF-8
    local.writeUInt16LE(8, 8); // deflated
    local.writeUInt16LE(time, 10);
    local.writeUInt16LE(date, 12);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(contents.length, 22);
    local.writeUInt16LE(entryName.length, 26);
    local.writeUInt16LE(0, 28);
    locals.push(local, entryName, packed);

    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE((3 << 8) | 20, 4); // made on Unix, whose mode it carries
    local.copy(central, 6, 4, 30);
    central.writeUInt16LE(0, 32); // no comment
    central.writeUInt16LE(0, 34); // on the first disk
    central.writeUInt16LE(0, 36); // not known to be text
    central.writeUInt32LE((0o100644 << 16) >>> 0, 38);
    central.writeUInt32LE(offset, 42);
    centrals.push(central, entryName);
    offset += local.length + entryName.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(names.length, 8);
  end.writeUInt16LE(names.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

const [zip, dir, instant, ...names] = process.argv.slice(2);
if (!zip || !dir || !instant || names.length === 0) {
  console.error("usage: node zip-site.mjs ZIP DIR DATE FILE...");
  process.exit(2);
}
fs.writeFileSync(zip, zipFiles(dir, names, instant), { mode: 0o644 });
