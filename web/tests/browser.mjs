// The fixture of the browser tests: the site on a local server of its own, and one browser,
// Debian's chromium or firefox-esr, driven headless by puppeteer-core.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const serverScript = fileURLToPath(new URL('../static-server.mjs', import.meta.url));

// The browser's program as found on the PATH.
export function programOnPath(name) {
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const path = join(folder, name);
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${name} is not installed (scripts/setup.sh test installs it)`);
}

// Starts the static server on a free port, with the Cache-Control header given, if any;
// resolves to its address and its process.
export function startServer(siteFolder, cacheControl) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath,
      [serverScript, siteFolder, '0', ...(cacheControl ? [cacheControl] : [])],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const address = output.match(/^(http:\S+)\n/);
      if (address) {
        resolve({ address: address[1], process: server });
      }
    });
    server.on('exit', (code) => reject(new Error(`the static server ended with ${code}`)));
  });
}

// Stops the server by its process id and waits until it has ended.
export function stopServer(server) {
  return new Promise((resolve) => {
    if (server.process.exitCode !== null) {
      resolve();
      return;
    }
    server.process.removeAllListeners('exit');
    server.process.on('exit', () => resolve());
    process.kill(server.process.pid, 'SIGTERM');
  });
}

export async function launchBrowser(name) {
  if (name === 'chromium') {
    const profile = mkdtempSync(join(tmpdir(), 'pokercalcs-chromium-'));
    const browser = await puppeteer.launch({
      browser: 'chrome',
      executablePath: programOnPath('chromium'),
      headless: true,
      userDataDir: profile,
      args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    // The profile goes once the browser has ended, not while it still writes there.
    browser.process().once('exit', () => rmSync(profile, { recursive: true, force: true }));
    return browser;
  }
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: programOnPath('firefox-esr'),
      headless: true,
      extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
    });
  }
  throw new Error(`no browser named ${name}: chromium or firefox`);
}

// Waits until the page's condition holds, or fails naming what it waited for.
export async function waitUntil(page, what, condition, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: 10000, polling: 20 }, ...args);
  } catch (error) {
    throw new Error(`waited in vain for ${what}: ${error.message}`);
  }
}
