// Serves a folder on 127.0.0.1 as a static host would: index.html for a folder, the types
// browsers need (application/wasm for the modules), gzip when the browser takes it.
//   node static-server.mjs FOLDER [PORT [CACHE_CONTROL]]
// PORT 0 (the default) takes a free port; another number takes the first free one from there
// on. CACHE_CONTROL is the header sent with every file (no-cache unless given: each use asks
// whether a file changed), to play a host that lets browsers keep files. The address is
// printed as one line once the server listens. Ends on SIGINT or SIGTERM.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { contentTypes as types } from './content-types.mjs';

const compressed = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.webmanifest', '.json',
  '.svg', '.txt', '.md']);
const portsTried = 100;

function fail(message) {
  process.stderr.write(`static-server: ${message}\n`);
  process.exit(1);
}

const [folderArgument, portArgument = '0', cacheControl = 'no-cache'] = process.argv.slice(2);
if (!folderArgument || !/^\d+$/.test(portArgument) || Number(portArgument) > 65535) {
  fail('usage: node static-server.mjs FOLDER [PORT [CACHE_CONTROL]]');
}
const root = resolve(folderArgument);
try {
  if (!(await stat(root)).isDirectory()) {
    fail(`${folderArgument} is not a folder`);
  }
} catch (error) {
  fail(`cannot read ${folderArgument}: ${error.code ?? error.message}`);
}

async function fileFor(urlPath) {
  let path = join(root, decodeURIComponent(urlPath));
  if (path !== root && !path.startsWith(root + sep)) {
    return null;
  }
  const info = await stat(path);
  if (info.isDirectory()) {
    if (!urlPath.endsWith('/')) {
      return { redirect: `${urlPath}/` };
    }
    path = join(path, 'index.html');
  }
  return { path, body: await readFile(path) };
}

const server = createServer(async (request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let file = null;
  try {
    file = await fileFor(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    file = null;
  }
  if (!file) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  if (file.redirect) {
    response.writeHead(301, { Location: file.redirect }).end();
    return;
  }
  const extension = extname(file.path);
  const headers = {
    'Content-Type': types[extension] ?? 'application/octet-stream',
    'Cache-Control': cacheControl,
    'X-Content-Type-Options': 'nosniff',
  };
  let { body } = file;
  if (compressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
    body = gzipSync(body, { level: 9 });
    headers['Content-Encoding'] = 'gzip';
    headers.Vary = 'Accept-Encoding';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

const firstPort = Number(portArgument);
let port = firstPort;
server.on('error', (error) => {
  if (error.code === 'EADDRINUSE' && firstPort !== 0 && port < firstPort + portsTried - 1
      && port < 65535) {
    port += 1;
    server.listen(port, '127.0.0.1');
    return;
  }
  fail(`cannot listen on 127.0.0.1:${port}: ${error.code ?? error.message}`);
});
server.on('listening', () => {
  process.stdout.write(`http://127.0.0.1:${server.address().port}/\n`);
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => server.close(() => process.exit(0)).closeAllConnections());
}
server.listen(port, '127.0.0.1');
