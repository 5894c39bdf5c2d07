// Turns a DWG file into a DXF file through LibreDWG built to WebAssembly.
//   node dwg2dxf.mjs PACKAGE_DIR IN.dwg OUT.dxf
// Prints the converter's release on its first line; exits non-zero, with the reason on standard
// error, when the file cannot be converted.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { setFlagsFromString } from 'node:v8';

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
lib.FS.writeFile('/in.dwg', readFileSync(inPath));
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

function fail(code) {
  const what = code & 1 ? 'a section of the file is damaged (CRC mismatch)' : 'the file cannot be read';
  process.stderr.write(`LibreDWG: ${what} (code ${code})\n`);
  process.exit(1);
}
const dxf = lib.FS.readFile('/out.dxf');
// The library names its own release in the first comment of what it writes.
const head = new TextDecoder('latin1').decode(dxf.subarray(0, 200));
const m = /^\s*999\r?\n([^\r\n]*)/.exec(head);
process.stdout.write(`${m ? m[1].trim() : 'LibreDWG'} (libredwg-web ${pkgVersion})${damage}\n`);
writeFileSync(outPath, dxf);
process.exit(0);
