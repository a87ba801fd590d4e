// A proxy in front of the site's server that notes every request it passes on: the path, and
// whether the service worker made it (its requests name the worker's script as their referrer)
// or a page. Given a page's policy (policyFor(path)), it also has the browser report what that
// policy refuses, in every engine, whenever it happens: the page's answer carries the policy
// again as a report-only header, whose reports the proxy keeps in `violations`.
import { request as httpRequest, createServer } from 'node:http';
import { once } from 'node:events';

const reportPath = '/policy-violation';

export async function startCountingProxy(target, policyFor = () => null) {
  const requests = [];
  const violations = [];
  const proxy = createServer((incoming, outgoing) => {
    const { pathname } = new URL(incoming.url, target);
    if (incoming.method === 'POST' && pathname === reportPath) {
      let report = '';
      incoming.on('data', (chunk) => { report += chunk; });
      incoming.on('end', () => {
        violations.push(report);
        outgoing.writeHead(204).end();
      });
      return;
    }
    const referrer = incoming.headers.referer ?? '';
    requests.push({
      path: pathname,
      byWorker: new URL(referrer || target).pathname.endsWith('/service-worker.js'),
    });
    const upstream = httpRequest(new URL(incoming.url, target), {
      method: incoming.method,
      headers: incoming.headers,
    }, (answer) => {
      const policy = policyFor(pathname);
      if (policy) {
        answer.headers['content-security-policy-report-only'] = `${policy}; report-uri ${reportPath}`;
      }
      outgoing.writeHead(answer.statusCode, answer.headers);
      answer.pipe(outgoing);
    });
    upstream.on('error', () => outgoing.destroy());
    incoming.pipe(upstream);
  });
  proxy.listen(0, '127.0.0.1');
  await once(proxy, 'listening');
  return {
    address: `http://127.0.0.1:${proxy.address().port}/`,
    requests,
    violations,
    close: () => new Promise((resolve) => {
      proxy.close(resolve);
      proxy.closeAllConnections();
    }),
  };
}

// The paths asked for more than once, with their counts.
export function repeated(paths) {
  const counts = new Map();
  paths.forEach((path) => counts.set(path, (counts.get(path) ?? 0) + 1));
  return [...counts].filter(([, count]) => count > 1);
}
