// The page played in headless Chromium, as a player would: it loads from a local server, shows its
// first frame, level 1 is pressed on the menu and played with taps (DevTools input events, timed by
// the level's solver line), the canvas must show a picture and the page must tell that the level was
// won; after a reload the progress must still be there.
//
//   node --experimental-websocket tests/web/browser-test.mjs PAGE_DIR [--screenshot FILE]
//        [--measure-level N] [--keep-profile DIR]
//
// Prints the figures it measured (download size, load times, frame times, memory) as "web: ..." lines.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './server.mjs';

const args = process.argv.slice(2);
const pageDir = args[0];
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const screenshotFile = opt('--screenshot');
const measureLevel = Number(opt('--measure-level') || 0);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const WIDTH = 540;
const HEIGHT = 960;

function fail(message) {
  console.error(`web test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The winning line of level 1 found by the solver: tap moments in seconds after the level starts.
function solvedLine(level) {
  const text = fs.readFileSync(path.join(repo, 'tools', 'levelgen', 'solved-lines.txt'), 'utf8');
  for (const line of text.split('\n')) {
    const parts = line.trim().split(/\s+/).map(Number);
    if (parts[0] === level) return parts.slice(1);
  }
  fail(`no solved line for level ${level}`);
}

// A DevTools connection to one target.
class Cdp {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }
  open() {
    return new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = reject;
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  on(fn) {
    this.listeners.push(fn);
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ' ' + (r.exceptionDetails.exception?.description || ''));
    return r.result.value;
  }
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) into its pixels.
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) fail('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// A picture, not a blank canvas: many colours, and no single colour covering nearly all of it.
function pictureCheck(png) {
  const img = decodePng(png);
  const counts = new Map();
  let samples = 0;
  for (let y = 0; y < img.height; y += 4) {
    for (let x = 0; x < img.width; x += 4) {
      const i = (y * img.width + x) * img.channels;
      const key = (img.px[i] >> 3) << 10 | (img.px[i + 1] >> 3) << 5 | img.px[i + 2] >> 3;
      counts.set(key, (counts.get(key) || 0) + 1);
      samples++;
    }
  }
  const top = Math.max(...counts.values()) / samples;
  return { colours: counts.size, topShare: top, ok: counts.size >= 24 && top < 0.85 };
}

function rssOfTree(rootPid) {
  // Every process below the browser: the renderer that runs the page, the GPU process and the rest.
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch { /* gone */ }
  }
  const out = [];
  const walk = (pid) => {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const rss = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] || 0);
      const type = /--type=([a-z-]+)/.exec(cmd)?.[1] || 'browser';
      out.push({ pid, type, rssKb: rss });
    } catch { /* gone */ }
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(rootPid);
  return out;
}

async function main() {
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) fail(`no page in ${pageDir}`);
  const sizes = {};
  for (const f of ['index.html', 'pitchdash.js', 'pitchdash.wasm', 'pitchdash.data']) {
    const body = fs.readFileSync(path.join(pageDir, f));
    sizes[f] = { raw: body.length, gz: zlib.gzipSync(body, { level: 9 }).length };
  }
  const total = Object.values(sizes).reduce((a, s) => ({ raw: a.raw + s.raw, gz: a.gz + s.gz }), { raw: 0, gz: 0 });
  const mb = (n) => (n / 1048576).toFixed(2);
  console.log(`web: download ${mb(total.gz)} MB gzipped (${mb(total.raw)} MB raw): ` +
    Object.entries(sizes).map(([f, s]) => `${f} ${mb(s.gz)}`).join(', '));

  const { server, port } = await serve(pageDir);
  const profile = opt('--keep-profile') || fs.mkdtempSync(path.join(os.tmpdir(), 'pitchdash-chromium-'));
  const chrome = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, `--window-size=${WIDTH},${HEIGHT}`,
    '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
    '--autoplay-policy=user-gesture-required', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let failureShot = null;
  const exited = new Promise((resolve) => chrome.on('exit', resolve));
  const cleanup = async () => {
    // The browser started here and its own children (renderer, GPU): its process group.
    try { process.kill(-chrome.pid, 'SIGKILL'); } catch { /* gone */ }
    await exited;
    server.close();
    if (!opt('--keep-profile')) {
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (e) {
        console.log(`web: the browser's scratch profile ${profile} is left behind: ${e.message}`);
      }
    }
  };
  try {
    const wsUrl = await new Promise((resolve, reject) => {
      let err = '';
      const timer = setTimeout(() => reject(new Error('Chromium did not start: ' + err)), 30000);
      chrome.stderr.on('data', (d) => {
        err += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      chrome.on('exit', (code) => reject(new Error(`Chromium exited (${code}): ${err}`)));
    });
    const devtoolsPort = new URL(wsUrl).port;
    const targets = await (await fetch(`http://127.0.0.1:${devtoolsPort}/json/list`)).json();
    const pageTarget = targets.find((t) => t.type === 'page');
    const cdp = new Cdp(pageTarget.webSocketDebuggerUrl);
    await cdp.open();

    const events = [];
    const errors = [];
    let waiters = [];
    cdp.on((msg) => {
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        if (text.startsWith('pd:event ')) {
          const e = JSON.parse(text.slice(9));
          events.push(e);
          if (process.env.PD_WEB_VERBOSE) console.log('  event', JSON.stringify(e));
          waiters = waiters.filter((w) => !w(e));
        } else if (msg.params.type === 'error') {
          errors.push(text);
          console.log('  console error: ' + text);
        } else if (process.env.PD_WEB_VERBOSE) console.log('  console: ' + text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        errors.push(d.exception?.description || d.text);
        console.log('  page exception: ' + (d.exception?.description || d.text));
      }
    });
    const waitFor = (type, ms, since = 0) => {
      const seen = events.slice(since).find((e) => e.type === type);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no "${type}" from the page within ${ms} ms (events: ${events.map((e) => e.type).join(' ')})`)), ms);
        waiters.push((e) => {
          if (e.type !== type) return false;
          clearTimeout(timer);
          resolve(e);
          return true;
        });
      });
    };
    await cdp.send('Runtime.enable');
    await cdp.send('Page.enable');
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    failureShot = async () => {
      const file = path.join(os.tmpdir(), 'pitchdash-web-failure.png');
      fs.writeFileSync(file, Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
      console.error(`web test: the page at the failure: ${file}`);
    };
    const status = async () => JSON.parse(await cdp.eval(`Module.ccall('pd_status', 'string', [], [])`));
    const centre = async (name) => {
      const s = await cdp.eval(`(function(){ var r = canvas.getBoundingClientRect();
        var p = Module.ccall('pd_element_point', 'string', ['string'], [${JSON.stringify(name)}]);
        if (!p) return ''; var xy = p.split(',').map(Number);
        return (r.left + xy[0] * r.width / canvas.width) + ',' + (r.top + xy[1] * r.height / canvas.height); })()`);
      return s ? s.split(',').map(Number) : null;
    };
    const tap = async (x, y) => {
      const points = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const click = async (x, y) => {
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
      await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
    };
    const canvasCentre = async () => (await cdp.eval(`(function(){ var r = canvas.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2]; })()`));

    const load = async () => {
      const since = events.length;
      const t0 = Date.now();
      await cdp.send('Page.navigate', { url: `http://127.0.0.1:${port}/index.html` });
      const first = await waitFor('first-frame', 60000, since);
      const menu = await waitFor('menu', 60000, since);
      return { first, menu, wall: Date.now() - t0, since };
    };

    // 1. Load: the first frame, then the menu.
    const l1 = await load();
    console.log(`web: page load to first frame ${(l1.first.t * 1000).toFixed(0)} ms, to the menu ${(l1.menu.t * 1000).toFixed(0)} ms`);

    // 2. Level 1 from the menu, with a click as a desktop player makes.
    // Once the menu has settled (the map slides in): the same place twice running, with frames
    // drawn in between (a loaded machine can hold the page's first frames for a second or more).
    let button = null;
    for (let i = 0, last = '', lastFrames = -1; i < 100; i++) {
      const p = (await centre('LevelButton_1')) || (await centre('PlayButton'));
      const frames = (await status()).frames;
      if (p && String(p) === last && frames >= lastFrames + 10) {
        button = p;
        break;
      }
      if (String(p) !== last) lastFrames = frames;
      last = String(p);
      await sleep(250);
    }
    if (!button) fail('neither LevelButton_1 nor PlayButton is on the menu');
    if (process.env.PD_WEB_VERBOSE)
      console.log(`  pressing level 1 at ${button}; status ${JSON.stringify(await status())}; canvas ${await cdp.eval('canvas.width + "x" + canvas.height + " shown " + canvas.clientWidth + "x" + canvas.clientHeight')}`);
    const pressedAt = events.length;
    await click(button[0], button[1]);
    const loaded = await waitFor('level-loaded', 15000, pressedAt);
    const played = await waitFor('level-start', 1, pressedAt).catch(() => null);
    console.log(`web: level 1 loaded ${((loaded.t - (played ? played.t : loaded.t)) * 1000).toFixed(0)} ms after the press on the menu`);

    // 3. The pass and the shot: touches spaced as the solver line's, on the page's own clock. The
    // first goes once the level runs; the next is timed from the moment the page says the pass
    // started, a little late rather than early (a touch can take a frame or two to arrive, and a
    // shot's window opens at the solver's moment and stays open for a while).
    const line = solvedLine(1);
    await waitFor('play', 15000, pressedAt);
    const [cx, cy] = await canvasCentre();
    const guided = events.slice(l1.since).some((e) => e.type === 'tutorial' && e.step !== 'idle' && e.step !== 'done');
    if (guided) {
      // A new player's level 1 is the guided one: it freezes at the moment of each pass and of the
      // shot, and the tap there makes it.
      let since = pressedAt;
      for (let i = 0; i < line.length; i++) {
        const deadline = Date.now() + 15000;
        while (!events.slice(since).some((e) => e.type === 'tutorial' && e.step === 'frozen')) {
          if (Date.now() > deadline) fail(`the guided level did not freeze for tap ${i + 1}`);
          await sleep(50);
        }
        since = events.length;
        await sleep(300);
        await tap(cx, cy);
        await waitFor(i + 1 < line.length ? 'pass' : 'shot', 5000, since);
      }
      console.log('web: level 1 played as a new player: the guided level, a tap at each of its freezes');
    } else {
      let previous = null;
      for (let i = 0; i < line.length; i++) {
        if (previous) {
          const kinds = ['pass', 'shot'];
          const started = events.slice(previous.since).find((e) => kinds.includes(e.type)) ||
            (await waitFor('pass', 5000, previous.since));
          const target = started.t + (line[i] - line[i - 1]) + 0.25;
          for (;;) {
            const wait = target - (await cdp.eval('performance.now() / 1000'));
            if (wait <= 0.004) break;
            await sleep(Math.min(wait * 1000, 50));
          }
        }
        previous = { since: events.length };
        await tap(cx, cy);
      }
    }
    // Sound: the mixer plays through the browser's audio, running since the first touch.
    let voices = 0;
    for (let i = 0; i < 20 && !events.slice(pressedAt).some((e) => e.type === 'goal'); i++) {
      voices = Math.max(voices, (await status()).voices);
      await sleep(100);
    }
    // The picture for the docs: the moment of the goal.
    if (screenshotFile) {
      await waitFor('goal', 10000, pressedAt);
      const goalShot = Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
      fs.writeFileSync(screenshotFile, goalShot);
      console.log(`web: screenshot of the goal written to ${screenshotFile}`);
    }
    const won = await waitFor('level-won', 20000, pressedAt).catch((e) => fail(e.message));
    const sound = await status();
    const context = await cdp.eval('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    if (sound.audio !== 'SDL2_mixer' || sound.silent || sound.missingSounds > 0 || context !== 'running' || voices === 0)
      fail(`no sound: ${sound.audio}, silent ${sound.silent}, ${sound.missingSounds} sound(s) missing, audio context ${context}, ${voices} voice(s) at most`);
    console.log(`web: sound through ${sound.audio}, the audio context ${context}, up to ${voices} voices during play`);
    if (won.level !== 1) fail(`won level ${won.level}, not 1`);
    const kinds = events.slice(pressedAt).map((e) => e.type);
    for (const k of ['pass', 'shot', 'goal']) if (!kinds.includes(k)) fail(`no "${k}" event in level 1`);
    console.log(`web: level 1 won with ${won.stars} stars (${kinds.filter((k) => k === 'pass').length} pass(es), a shot, a goal)`);

    // 4. The picture: the canvas shows the game, not a blank.
    await sleep(800);
    const shot = Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
    const pic = pictureCheck(shot);
    if (!pic.ok) fail(`the canvas looks blank (${pic.colours} colours, one covers ${(pic.topShare * 100).toFixed(0)}%)`);
    console.log(`web: the canvas shows a picture (${pic.colours} colours)`);

    // 5. Saved: the copy to IndexedDB happened, and after a reload the progress is there.
    let before;
    for (let i = 0; i < 50; i++) {
      before = await status();
      if (before.storageFlushes > 0 && before.level1Stars > 0) break;
      await sleep(100);
    }
    if (before.storageFailures > 0) fail(`the copy to IndexedDB failed: ${before.storageProblem}`);
    if (!(before.level1Stars > 0)) fail(`level 1 shows no stars in the profile: ${JSON.stringify(before)}`);
    if (!(before.storageFlushes > 0)) fail('nothing was copied to IndexedDB after the level');
    const l2 = await load();
    const after = await status();
    if (after.level1Stars !== before.level1Stars || after.currentLevel !== before.currentLevel)
      fail(`progress lost on reload: before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
    console.log(`web: after a reload level 1 still has ${after.level1Stars} stars (current level ${after.currentLevel}); ` +
      `reload to first frame ${(l2.first.t * 1000).toFixed(0)} ms`);
    // 6. Figures: a level played for a while for its frame times, and the tab's memory.
    if (measureLevel > 0) {
      const since = events.length;
      await cdp.send('Page.navigate', { url: `http://127.0.0.1:${port}/index.html?level=${measureLevel}` });
      const lvl = await waitFor('level-loaded', 60000, since);
      // A tap to start the play, then frames measured for five seconds.
      await tap(cx, cy);
      await sleep(500);
      await cdp.eval(`Module.ccall('pd_reset_frame_stats', null, [], [])`);
      const f0 = await cdp.eval('performance.now()');
      const s0 = await status();
      await sleep(5000);
      const s1 = await status();
      const f1 = await cdp.eval('performance.now()');
      const fps = ((s1.frames - s0.frames) * 1000) / (f1 - f0);
      console.log(`web: level ${measureLevel} straight from the page (?level=): loaded ${(lvl.t * 1000).toFixed(0)} ms after page load; frame work ` +
        `mean ${s1.meanFrameMs.toFixed(2)} ms, max ${s1.maxFrameMs.toFixed(2)} ms, ${fps.toFixed(1)} frames/s`);
    }
    const heap = await cdp.eval(`(function(){ return { wasm: Module.HEAP8.length,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0 }; })()`);
    const procs = rssOfTree(chrome.pid);
    const renderer = procs.filter((p) => p.type === 'renderer').reduce((a, p) => a + p.rssKb, 0);
    const gpu = procs.filter((p) => p.type === 'gpu-process').reduce((a, p) => a + p.rssKb, 0);
    console.log(`web: memory: wasm heap ${mb(heap.wasm)} MB, JS heap ${mb(heap.js)} MB, renderer process ` +
      `${(renderer / 1024).toFixed(0)} MB RSS, GPU process ${(gpu / 1024).toFixed(0)} MB RSS`);
    const bad = errors.filter((e) => !/favicon/.test(e));
    if (bad.length) fail(`the page logged errors: ${bad.join(' | ')}`);
    console.log('web: browser test passed');
  } catch (e) {
    if (failureShot) await failureShot().catch(() => {});
    throw e;
  } finally {
    await cleanup();
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error(`web test: FAILED: ${e.message}`);
  process.exitCode = 1;
});
