// Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe), with nothing in
// between: every target of the browser (pages and service workers) can be attached before it
// runs, which a measurement of the network needs (a worker's own fetches are throttled only when
// its session says so before its script starts).
//
//   const browser = await launchChromium({ profileDir });
//   browser.on((message) => ...);                        every event, with its sessionId
//   await browser.send('Target.createTarget', { url });  a command, to a session when one is given
//   await browser.close();
import { spawn } from 'node:child_process';

export async function launchChromium({ profileDir, executable = process.env.SNOWLARK_CHROMIUM || '/usr/bin/chromium', args = [] }) {
  const flags = ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profileDir}`, '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio', ...args];
  // Chromium refuses to start its sandbox as root (CI containers); anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  flags.push('about:blank');
  const child = spawn(executable, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  let stderr = '';
  child.stdio[2].on('data', (d) => { stderr = (stderr + d.toString()).slice(-4000); });

  let nextId = 0;
  const pending = new Map();
  const listeners = new Set();
  let buffer = '';
  let exited = null;
  fromBrowser.on('data', (data) => {
    buffer += data.toString();
    for (let end = buffer.indexOf('\0'); end >= 0; end = buffer.indexOf('\0')) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      const waiting = message.id !== undefined && pending.get(message.id);
      if (waiting) {
        pending.delete(message.id);
        if (message.error) waiting.failed(new Error(`${waiting.method}: ${message.error.message}`));
        else waiting.done(message.result);
      } else {
        for (const listener of listeners) listener(message);
      }
    }
  });
  child.on('exit', (code) => {
    exited = new Error(`chromium ended (${code}): ${stderr.trim().split('\n').pop() || 'no message'}`);
    for (const p of pending.values()) p.failed(exited);
    pending.clear();
  });
  child.on('error', (error) => { exited = error; });

  const send = (method, params = {}, sessionId = undefined) => new Promise((done, failed) => {
    if (exited) {
      failed(exited);
      return;
    }
    const id = ++nextId;
    pending.set(id, { done, failed, method });
    toBrowser.write(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }) + '\0');
  });
  // The pipe answers once the browser is up.
  await send('Browser.getVersion');
  return {
    send,
    on: (listener) => listeners.add(listener),
    close: async () => {
      if (!exited) {
        await send('Browser.close').catch(() => {});
        await new Promise((done) => {
          const timer = setTimeout(() => { child.kill('SIGKILL'); done(); }, 5000);
          child.once('exit', () => { clearTimeout(timer); done(); });
          if (exited) { clearTimeout(timer); done(); }
        });
      }
    },
  };
}
