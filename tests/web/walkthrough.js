// An escape-run script played in the page by a player's taps, at the pixels where they reach
// their buttons, mouse and touch in turn; its expectations read in the page where the page
// tells them, its `restart`s as reloads.
//
// On a ?step page (Stepped) every command gets the frames escape-run gives it, so that the
// tree after each one can be compared with escape-run's; where the page needs what escape-run
// does not (an ad to close by its button, a link's tab to come back from) the player does it
// and the commands that give escape-run the same frames go to `mirror`. Live, the page runs in
// the browser's time and a wait lasts until the world's clock has moved on that far.
'use strict';
const b = require('./browser.js');
const replay = require('./replay.js');

// How long a player waits for a button that something covers (a cover, an ad), and for an
// ad's close button.
const PATIENCE = 30;

// An expectation the page can tell: null when it holds, else what was found; undefined when
// only escape-run can tell it (sounds, files, prefs, ...). `opened` is where the links read
// by the last `expect opened` end.
async function expectation(page, args, opened) {
  const [what, ...rest] = args;
  if (what === 'scene') {
    const scene = await b.read(page, () => escapeWeb.scene());
    return scene === rest[0] ? null : 'scene ' + scene;
  }
  if (what === 'opened') {
    const links = await b.read(page, () => escapeWeb.links());
    const found = links.slice(opened.at);
    opened.at = links.length;
    return found.includes(rest[0]) ? null : 'opened ' + (found.join(', ') || 'none');
  }
  return replay.check(replay.parseDump(await b.dumpOf(page)), args);
}

class Stepped {
  // A tap that finds no pixel leaves a screenshot at `shot`.
  constructor(browser, page, name, fail, shot) {
    Object.assign(this, {browser, page, name, fail, shot});
    this.mirror = [];
    // The page's tree after each command that is not an expectation, and the script's line.
    this.trees = [];
    this.count = {taps: 0, held: 0, left: 0};
    this.opened = {at: 0};
    this.links = 0;
    this.tabs = new Set();
  }

  async frames(n, ...commands) {
    if (n > 0) await b.step(this.page, n);
    this.mirror.push(...commands);
  }

  // Frames a player waits that the script does not have, as one line of the mirror.
  async wait(n) {
    await b.step(this.page, n);
    const last = /^frames (\d+) # waited$/.exec(this.mirror[this.mirror.length - 1]);
    if (last) this.mirror.pop();
    this.mirror.push(`frames ${n + (last ? Number(last[1]) : 0)} # waited`);
  }

  async play(script) {
    // escape-run's first frame, before the first command.
    await this.frames(1);
    for (const c of replay.commands(script)) {
      const where = `${this.name}:${c.line}`;
      const [what, ...rest] = c.args;
      const source = c.source.trim();
      if (c.name === 'tap') {
        await this.tap(what, source, where);
      } else if (c.name === 'wait') {
        await this.frames(Math.round(Number(what) / b.DT), source);
      } else if (c.name === 'frames') {
        await this.frames(Number(what), source);
      } else if (c.name === 'restart') {
        await b.reload(this.page, true);
        await this.frames(1, 'restart');
        this.opened.at = 0;
        this.links = 0;
      } else if (c.name === 'ads' && what === 'close' && rest.length === 0) {
        if (!await this.closeAd(where)) this.fail(`${where}: no ad to close`);
      } else if (c.name === 'expect') {
        const found = await expectation(this.page, c.args, this.opened);
        if (found === undefined) ++this.count.left;
        else if (found === null) ++this.count.held;
        else this.fail(`${where}: expected ${c.args.join(' ')}, found ${found}`);
        continue;
      } else {
        this.fail(`${where}: "${source}" is not played in the page`);
        continue;
      }
      await this.tree(c.line);
    }
  }

  async tree(line) {
    this.trees.push({line, dump: await b.dumpOf(this.page)});
    this.mirror.push('dump');
  }

  // The player's tap: at once where a pixel reaches the button, else once what covers it has
  // gone (closing the ads that come on the way).
  async tap(target, source, where) {
    let at = await b.pointOf(this.page, target);
    for (let waited = 0; !at && waited < PATIENCE / b.DT; waited += 5) {
      if (await this.closeAd(where)) waited = 0;
      else await this.wait(5);
      at = await b.pointOf(this.page, target);
    }
    if (!at) {
      if (this.shot) await this.page.screenshot({path: this.shot});
      const over = await b.read(this.page, (t) => escapeWeb.inTheWay(t), target);
      // The rest of the script would not be the walkthrough's.
      throw new Error(`${where}: no pixel where a tap reaches ${target} within ${PATIENCE} s (in the way: ${over})`);
    }
    await b.press(this.page, at, this.count.taps++ % 2 ? 'touch' : 'mouse');
    await this.frames(1, source);
    await this.comeBack();
  }

  // As a player closes an ad: once its close button takes a tap. False when none shows.
  async closeAd(where) {
    let at = await b.read(this.page, () => escapeWeb.adClosePoint());
    if (!at) return false;
    for (let waited = 0; at === 'wait'; waited += 5) {
      if (waited >= PATIENCE / b.DT) throw new Error(`${where}: the ad's close button, not within ${PATIENCE} s`);
      await this.wait(5);
      at = await b.read(this.page, () => escapeWeb.adClosePoint());
    }
    await b.press(this.page, at, 'mouse');
    // The press closes it in this frame's event stage, after the SDK's events of the frame.
    await this.frames(1, 'frames 1', 'ads close');
    return true;
  }

  // A link opened a tab in front of the game: the player looks at it, closes it and is back.
  async comeBack() {
    const links = await b.read(this.page, () => escapeWeb.links().length);
    for (; this.links < links; ++this.links) {
      const target = await this.browser.waitForTarget(
          (t) => t.opener() === this.page.target() && !this.tabs.has(t), {timeout: 10000});
      this.tabs.add(target);
      const tab = await target.page();
      await tab.bringToFront();
      await b.until(this.page, () => escapeWeb.paused(), [], 10000, `${this.name}: the game behind a link's tab`);
      await this.frames(1, 'background');
      await tab.close();
      await this.page.bringToFront();
      await b.until(this.page, () => !escapeWeb.paused(), [], 10000, `${this.name}: the game back in front`);
      await this.frames(1, 'foreground');
    }
  }
}

// The commands of the script, live: waits in the world's time since the last tap.
async function playLive(page, commands, name, fail) {
  let clock = 0, taps = 0;
  const opened = {at: 0};
  const now = () => b.read(page, () => escapeWeb.time());
  for (const c of commands) {
    const where = `${name}:${c.line}`;
    const [what] = c.args;
    if (c.name === 'tap') {
      if (!await b.tap(page, what, taps++ % 2 ? 'touch' : 'mouse', 4000))
        fail(`${where}: no pixel where a tap reaches ${what}`);
      clock = await now();
    } else if (c.name === 'wait') {
      clock += Number(what);
      await b.until(page, (t) => escapeWeb.time() >= t, [clock], 30000, `${where}: the world's time ${clock.toFixed(2)} s`);
      await b.frames(page, 1);
    } else if (c.name === 'restart') {
      await b.reload(page);
      clock = await now();
      opened.at = 0;
    } else if (c.name === 'expect') {
      const found = await expectation(page, c.args, opened);
      if (found !== null && found !== undefined) fail(`${where}: expected ${c.args.join(' ')}, found ${found}`);
    } else {
      fail(`${where}: "${c.source.trim()}" is not played live`);
    }
  }
}

module.exports = {Stepped, playLive};
