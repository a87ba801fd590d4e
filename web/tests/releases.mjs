// Releases of the site made from the built one for the tests: each file of a release carries
// the release's mark, which a page shows, so that a test can tell which release gave each file
// of a page load; and the worker's list names the release's own lengths and hashes.
import { createHash } from 'node:crypto';
import { cpSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const filesUnder = (folder) => readdirSync(folder, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name)));

// A WebAssembly custom section named "release" holding the mark: valid at a module's end.
function releaseSection(mark) {
  const name = Buffer.from('release');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
  return Buffer.concat([Buffer.from([0, payload.length]), payload]);
}

// The mark that each kind of file carries, added at its end.
function marked(file, bytes, mark) {
  if (file.endsWith('.html')) {
    return Buffer.from(bytes.toString('utf8')
      .replace('<html lang="en">', `<html lang="en" data-release="${mark}">`));
  }
  if (/\.m?js$/.test(file) && file !== 'service-worker.js') {
    return Buffer.concat([bytes, Buffer.from(
      `\n(globalThis.releaseMarks ??= {})[${JSON.stringify(file)}] = '${mark}';\n`)]);
  }
  if (file.endsWith('.css')) {
    return Buffer.concat([bytes,
      Buffer.from(`\n:root { --release-${file.replace(/\W/g, '-')}: "${mark}"; }\n`)]);
  }
  if (file.endsWith('.wasm')) {
    return Buffer.concat([bytes, releaseSection(mark)]);
  }
  return bytes;
}

// Names the worker's release and lists the folder's files as they now are. A worker whose list
// has no lengths (the kind before lists had them) gets its name only.
export function relist(folder, releaseName) {
  const workerFile = join(folder, 'service-worker.js');
  let worker = readFileSync(workerFile, 'utf8')
    .replace(/const release = '[^']*'/, `const release = '${releaseName}'`);
  worker = worker.replace(/const siteFiles = (\[[^;]*\]);/, (whole, list) => {
    const entries = JSON.parse(list);
    if (typeof entries[0] === 'string') {
      return whole;
    }
    const relisted = entries.map(([address]) => {
      const bytes = readFileSync(join(folder, address.endsWith('/') ? `${address}index.html`
        : address));
      return [address, bytes.length, createHash('sha256').update(bytes).digest('hex')];
    });
    return `const siteFiles = ${JSON.stringify(relisted)};`;
  });
  writeFileSync(workerFile, worker);
}

// Copies the built site to folder as the release of this mark ("a", "b", ...).
export function makeRelease(siteFolder, folder, mark) {
  cpSync(siteFolder, folder, { recursive: true });
  for (const file of filesUnder(folder)) {
    const path = join(folder, file);
    writeFileSync(path, marked(file, readFileSync(path), mark));
  }
  const release = readFileSync(join(folder, 'service-worker.js'), 'utf8')
    .match(/const release = '([^']*)'/)[1];
  relist(folder, `${release}-${mark}`);
  return `${release}-${mark}`;
}

// Each file of the release with its SHA-256, as the worker lists them.
export function releaseHashes(folder) {
  return Object.fromEntries(filesUnder(folder)
    .filter((file) => !/LICENSE$|service-worker\.js$/.test(file))
    .map((file) => [file, createHash('sha256').update(readFileSync(join(folder, file)))
      .digest('hex')]));
}
