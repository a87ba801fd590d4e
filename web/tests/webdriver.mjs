// WebKit, the engine of Safari and of every browser on iPhone and iPad, as the tests drive it:
// WebKitGTK's WebDriver (WebKitWebDriver, which starts its MiniBrowser) in an Xvfb of its own,
// spoken to in W3C WebDriver over plain HTTP with the few commands the tests use.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { programOnPath } from './browser.mjs';

const pause = (milliseconds) => new Promise((resolve) => { setTimeout(resolve, milliseconds); });
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// Starts a program and resolves once it runs, or fails with what it wrote.
function startProgram(name, args, options) {
  const child = spawn(programOnPath(name), args, options);
  let output = '';
  child.stderr?.on('data', (chunk) => { output = (output + chunk).slice(-2000); });
  child.failure = new Promise((resolve) => {
    child.on('exit', (code) => resolve(new Error(`${name} ended with ${code}: ${output}`)));
  });
  return child;
}

function stopProgram(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve();
  }
  const ended = once(child, 'exit');
  process.kill(child.pid, 'SIGTERM');
  return ended;
}

// An X server on the first free display, which it picks itself.
async function startXServer() {
  const server = startProgram('Xvfb',
    ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let display = '';
  const number = new Promise((resolve) => {
    server.stdio[3].on('data', (chunk) => {
      display += chunk;
      if (display.endsWith('\n')) {
        resolve(`:${display.trim()}`);
      }
    });
  });
  const result = await Promise.race([number, server.failure]);
  if (result instanceof Error) {
    throw result;
  }
  return { server, display: result };
}

async function freePort() {
  const probe = createServer();
  probe.listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const { port } = probe.address();
  probe.close();
  await once(probe, 'close');
  return port;
}

class WebDriverError extends Error {}

async function request(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) {
    throw new WebDriverError(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
  }
  return value;
}

// One browser window under WebDriver.
class Session {
  constructor(base, id) {
    this.base = base;
    this.path = `/session/${id}`;
  }

  command(method, path, body) {
    return request(this.base, method, `${this.path}${path}`, body);
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  // Runs a function's text in the page with these arguments; a promise it returns is awaited.
  evaluate(fn, ...args) {
    return this.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
          .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
      args,
    }).then((result) => {
      if (result.error !== undefined) {
        throw new WebDriverError(`in the page: ${result.error}`);
      }
      return result.value;
    });
  }

  async element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[elementKey];
  }

  async sendKeys(selector, text) {
    const element = await this.element(selector);
    return this.command('POST', `/element/${element}/value`, { text });
  }

  async clear(selector) {
    const element = await this.element(selector);
    return this.command('POST', `/element/${element}/clear`, {});
  }

  async click(selector) {
    const element = await this.element(selector);
    return this.command('POST', `/element/${element}/click`, {});
  }

  // Waits until the function's text holds in the page, or fails naming what it waited for.
  async waitUntil(what, fn, ...args) {
    const end = Date.now() + 10000;
    let last;
    while (Date.now() < end) {
      try {
        if (await this.evaluate(fn, ...args)) {
          return;
        }
      } catch (error) {
        // a page that is still loading
        last = error;
      }
      await pause(20);
    }
    throw new Error(`waited in vain for ${what}${last ? `: ${last.message}` : ''}`);
  }
}

// WebKit in a display of its own, with a fresh profile; close() ends the three.
export async function launchWebKit() {
  const x = await startXServer();
  const stopped = [x.server];
  try {
    const port = await freePort();
    const driver = startProgram('WebKitWebDriver', [`--port=${port}`],
      { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, DISPLAY: x.display } });
    stopped.unshift(driver);
    const base = `http://127.0.0.1:${port}`;
    for (let attempt = 0; ; attempt += 1) {
      try {
        const status = await request(base, 'GET', '/status');
        if (status.ready) {
          break;
        }
      } catch (error) {
        if (attempt === 200) {
          throw error;
        }
      }
      const failure = await Promise.race([driver.failure, pause(50)]);
      if (failure instanceof Error) {
        throw failure;
      }
    }
    const created = await request(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { args: ['--automation'] } } },
    });
    const session = new Session(base, created.sessionId);
    session.close = async () => {
      await session.command('DELETE', '', undefined).catch(() => {});
      for (const program of stopped) {
        await stopProgram(program);
      }
    };
    return session;
  } catch (error) {
    for (const program of stopped) {
      await stopProgram(program);
    }
    throw error;
  }
}
