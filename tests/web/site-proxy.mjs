// The tests' own server in front of the event server (on 127.0.0.1, a port the system picks):
// it passes every request on, and can stand in for a server that was handed a new build, whose
// page and service worker then name another build id. A browser checks its service worker's
// script itself, outside the page, where Playwright's routes do not reach.
import http from 'node:http';
import { createHash } from 'node:crypto';

// The page's security policy lets its inline scripts run by their hashes (the event server
// computes them from the page it sends), so a rewritten page names its own.
const inlineHashes = (html) => [...html.matchAll(/<script\b(?![^>]*\bsrc\s*=)[^>]*>([\s\S]*?)<\/script\s*>/gi)]
  .map((m) => `'sha256-${createHash('sha256').update(m[1]).digest('base64')}'`);

export async function startSiteProxy(target) {
  const upstream = new URL(target);
  let rebuilt = null;  // { from, to }: build ids swapped in the page and the worker
  const swapped = (path) => rebuilt && ['/jogo/', '/jogo/index.html', '/jogo/sw.js'].includes(path);
  const server = http.createServer((request, response) => {
    const path = new URL(request.url, 'http://proxy').pathname;
    const headers = { ...request.headers, host: upstream.host };
    if (swapped(path)) {
      // The whole plain body, never "not modified": it is rewritten on the way.
      for (const name of ['accept-encoding', 'if-none-match', 'if-modified-since']) delete headers[name];
    }
    const forward = http.request({ host: upstream.hostname, port: upstream.port, method: request.method,
      path: request.url, headers }, (answer) => {
      if (!swapped(path)) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('end', () => {
        const original = Buffer.concat(parts).toString('utf8');
        const text = original.replaceAll(rebuilt.from, rebuilt.to);
        const body = Buffer.from(text);
        const { etag, 'content-length': _, ...rest } = answer.headers;
        if (rest['content-security-policy']) {
          const after = inlineHashes(text);
          inlineHashes(original).forEach((hash, i) => {
            rest['content-security-policy'] = rest['content-security-policy'].replace(hash, after[i]);
          });
        }
        response.writeHead(answer.statusCode, { ...rest, 'content-length': body.length });
        response.end(body);
      });
    });
    forward.on('error', () => { response.writeHead(502); response.end(); });
    request.pipe(forward);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/jogo/`,
    // From now on the server hands out build `to` in place of build `from`.
    rebuild: (from, to) => { rebuilt = { from, to }; },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
