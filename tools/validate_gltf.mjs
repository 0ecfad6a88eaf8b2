// Checks glTF binaries with the glTF validator: every file below the given
// folders (bundles have no extension, so every regular file counts).
// Prints each issue; exits 1 when any file has an error.
//   node tools/validate_gltf.mjs VALIDATOR_MODULE_DIR FOLDER...
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';

const [moduleDir, ...folders] = process.argv.slice(2);
const root = resolve(moduleDir);
const validator = createRequire(join(root, 'package.json'))(join(root, 'node_modules', 'gltf-validator'));

function* filesBelow(folder) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) yield* filesBelow(path);
    else yield path;
  }
}

let checked = 0;
let failed = 0;
for (const folder of folders) {
  for (const file of filesBelow(folder)) {
    const bytes = new Uint8Array(readFileSync(file));
    if (bytes.length < 4 || String.fromCharCode(...bytes.slice(0, 4)) !== 'glTF') continue;
    const report = await validator.validateBytes(bytes, { uri: file, maxIssues: 50 });
    checked += 1;
    const { numErrors, numWarnings, messages } = report.issues;
    if (numErrors > 0) failed += 1;
    for (const m of messages.filter((m) => m.severity <= 1))
      console.log(`${file}: ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer ?? ''} ${m.message}`);
    if (numErrors + numWarnings > 0) console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  }
}
console.log(`${checked} glTF files checked, ${failed} with errors`);
process.exit(failed > 0 || checked === 0 ? 1 : 0);
