// Turns a DWG file into a DXF file through LibreDWG built to WebAssembly.
//   node dwg2dxf.mjs PACKAGE_DIR IN.dwg OUT.dxf
// Prints the converter's release on its first line; exits non-zero, with the reason on standard
// error, when the file cannot be converted.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { setFlagsFromString } from 'node:v8';
import { Worker } from 'node:worker_threads';

// The host holds the other end of the pipe on VLK_DWG_PARENT_FD: the end of the file there means
// the host is gone, and the conversion with it. A thread of its own looks at it, since the
// conversion keeps the main thread busy; the pipe does not block, so that the thread never holds
// up the end of the process.
const parentFd = Number.parseInt(process.env.VLK_DWG_PARENT_FD ?? '', 10);
if (Number.isInteger(parentFd) && parentFd >= 0) {
  const watch = `
    const { readSync } = require('node:fs');
    const { workerData } = require('node:worker_threads');
    const buf = Buffer.alloc(64);
    const pause = new Int32Array(new SharedArrayBuffer(4));
    for (;;) {
      let n;
      try { n = readSync(workerData, buf, 0, buf.length, null); } catch (e) {
        if (e.code === 'EAGAIN' || e.code === 'EINTR') { Atomics.wait(pause, 0, 0, 100); continue; }
        n = 0;
      }
      if (n === 0) process.kill(process.pid, 'SIGKILL');
    }`;
  new Worker(watch, { eval: true, workerData: parentFd }).unref();
}

// The library's DXF writer is one very large function: left to tier up, V8 spends seconds
// optimising it after it has run, and the process waits for that before it can end.
setFlagsFromString('--wasm-tiering-budget=2000000000');

const [, , pkgDir, inPath, outPath] = process.argv;
if (!pkgDir || !inPath || !outPath) {
  process.stderr.write('usage: dwg2dxf.mjs PACKAGE_DIR IN.dwg OUT.dxf\n');
  process.exit(2);
}
let pkgVersion = '?';
try {
  pkgVersion = JSON.parse(readFileSync(join(pkgDir, 'package.json'), 'utf8')).version;
} catch {
  process.stderr.write(`the converter package is missing in ${pkgDir}\n`);
  process.exit(3);
}
const { default: createModule } = await import(pathToFileURL(join(pkgDir, 'wasm', 'libredwg-web.js')).href);
// The module prints its own complaints; they belong on standard error, not in the release line.
const lib = await createModule({ print: (s) => process.stderr.write(`${s}\n`),
                                 printErr: (s) => process.stderr.write(`${s}\n`) });
const input = readFileSync(inPath);
lib.FS.writeFile('/in.dwg', input);
// What the read met is in the error bits of reading the file alone: the conversion returns 0
// even when a CRC did not match. A CRC that does not match means a section holds other bytes than
// were written, and what is read of it may be wrong: the file is converted and said to be damaged.
// A critical code (128 and up) means a section could not be read: the file is refused.
const read = lib.dwg_read_file('/in.dwg');
const readError = read && Number.isInteger(read.error) ? read.error : 0;
if (read && read.data) lib.dwg_free(read.data);
if (readError >= 128) fail(readError);
// The conversion's own code, where it gives one, refuses the file as before.
const refuse = (code) => code >= 128 || (code & 1) !== 0;
const rc = lib.dwg_write_dxf('/in.dwg', '/out.dxf');
if (refuse(rc) || !lib.FS.analyzePath('/out.dxf', false).exists) fail(rc);
const damage = readError & 1 ? `; the file is damaged: a CRC does not match (LibreDWG code ${readError})`
             : readError ? `; LibreDWG read the file with code ${readError}` : '';

// For release 13 on, the library's DXF writer gives each layer's on/off state the other way round
// from what the file holds (an on layer comes out with a negative colour, an off one with a positive
// colour): the sign of each layer's colour in the LAYER table is turned back. Nothing else changes.
// A release 12 file (AC1009) comes out with the signs it holds, and is left as it is.
function layerStatesAsInFile(bytes) {
  const buf = Buffer.from(bytes.buffer, bytes.byteOffset, bytes.length);
  const parts = [];
  let copied = 0, pos = 0, prev = null, inTable = false, inLayer = false;
  const line = () => {
    const nl = buf.indexOf(10, pos);
    const end = nl < 0 ? buf.length : nl;
    const at = pos;
    pos = nl < 0 ? buf.length : nl + 1;
    const stop = end > at && buf[end - 1] === 13 ? end - 1 : end;
    return { at, stop, text: buf.toString('latin1', at, stop) };
  };
  while (pos < buf.length) {
    const code = line().text.trim();
    if (pos >= buf.length) break;
    const value = line();
    const v = value.text.trim();
    if (code === '0') {
      if (inTable && v === 'ENDTAB') break;
      inLayer = inTable && v === 'LAYER';
    } else if (code === '2' && prev === 'TABLE' && v === 'LAYER') {
      inTable = true;
    } else if (code === '62' && inLayer && /^-?\d+$/.test(v) && Number(v) !== 0) {
      parts.push(buf.subarray(copied, value.at), Buffer.from(String(-Number(v)).padStart(value.stop - value.at), 'latin1'));
      copied = value.stop;
    }
    prev = code === '0' ? v : null;
  }
  parts.push(buf.subarray(copied));
  return Buffer.concat(parts);
}

function fail(code) {
  const what = code & 1 ? 'a section of the file is damaged (CRC mismatch)' : 'the file cannot be read';
  process.stderr.write(`LibreDWG: ${what} (code ${code})\n`);
  process.exit(1);
}
const release12 = input.subarray(0, 6).toString('latin1') === 'AC1009';
const out = lib.FS.readFile('/out.dxf');
const dxf = release12 ? Buffer.from(out.buffer, out.byteOffset, out.length) : layerStatesAsInFile(out);
// The library names its own release in the first comment of what it writes.
const head = new TextDecoder('latin1').decode(dxf.subarray(0, 200));
const m = /^\s*999\r?\n([^\r\n]*)/.exec(head);
process.stdout.write(`${m ? m[1].trim() : 'LibreDWG'} (libredwg-web ${pkgVersion})${damage}\n`);
writeFileSync(outPath, dxf);
process.exit(0);
