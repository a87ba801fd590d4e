// A host on 127.0.0.1 that a test can make misbehave as networks do: a file cut short on a
// connection that closes with no length, a host's own page with 200 for a file (a soft 404), a
// captive portal's page for every file. It serves one folder at a time, a release, which the
// test swaps as an upload would.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { contentTypes as types } from '../content-types.mjs';

const hostPage = '<!DOCTYPE html><title>Not here</title><p>This host has no such page.</p>\n';
const portalPage = '<!DOCTYPE html><title>Sign in</title><p>Sign in to use this Wi-Fi.</p>\n';

// The faults, each for the paths (relative to the site) it hits.
//   { kind: 'cut', files: [...] }: half the file, then the connection closes, with no length
//   { kind: 'soft404', files: [...] }: 200 with the host's page
//   { kind: 'portal' }: 200 with the portal's page for every file but the service worker, as
//     when the portal starts between the browser's check for a new worker and its install
export async function startFaultServer() {
  const state = { folder: null, fault: null };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1);
    const { fault } = state;
    const hit = fault && (fault.kind === 'portal' ? path !== 'service-worker.js'
      : fault.files.includes(path));
    if (hit && fault.kind !== 'cut') {
      const page = fault.kind === 'portal' ? portalPage : hostPage;
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8',
        'Cache-Control': 'no-cache' }).end(page);
      return;
    }
    let file = join(state.folder, path);
    try {
      if ((await stat(file)).isDirectory()) {
        if (path !== '' && !path.endsWith('/')) {
          response.writeHead(301, { Location: `/${path}/` }).end();
          return;
        }
        file = join(file, 'index.html');
      }
      const body = await readFile(file);
      const type = types[extname(file)] ?? 'application/octet-stream';
      if (hit) {
        // HTTP/1.1 with neither a length nor chunks: the body ends where the connection does.
        request.socket.end(Buffer.concat([Buffer.from('HTTP/1.1 200 OK\r\n'
          + `Content-Type: ${type}\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n`),
        body.subarray(0, body.length >> 1)]));
        return;
      }
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length,
        'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' }).end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    }
  });
  await new Promise((resolve) => { server.listen(0, '127.0.0.1', resolve); });
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    // Serves this folder from now on, with this fault (null: none).
    serve(folder, fault = null) {
      state.folder = folder;
      state.fault = fault;
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}
