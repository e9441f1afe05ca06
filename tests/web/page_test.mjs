// The game's page in a phone's browser, played by taps: it boots to the
// consent dialog, reaches the main menu and draws it, keeps the player's
// answer across a reload (IndexedDB), and goes on through level select into
// level 1, where the robot walks on the on-screen joystick. Needs the page built (scripts/web.sh); run: node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { servePage } from './page_server.mjs';
import { launchBrowser, openPhone, openGame, waitFor, waitForScene, tap, boxOf, positionOf, drag,
  colourStats, phone, repo } from './phone.mjs';

const pageFolder = process.env.STEELSTRIDE_WEB_PAGE || join(repo, 'build', 'web');
let server;
let browser;

before(async () => {
  assert.ok(existsSync(join(pageFolder, 'steelstride.wasm')),
    `no page in ${pageFolder}: build it with scripts/web.sh`);
  server = await servePage(pageFolder);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const errorLines = (log) => log.filter((l) => /error/i.test(l));

// A new phone's first launch: the splash ad closed by its X, consent accepted.
async function acceptConsent(page) {
  await tap(page, '/FullScreenAd/Card/Close');
  await waitForScene(page, 'Consent');
  await tap(page, '/Canvas/Dialog/Yes Button');
  await waitForScene(page, 'MainMenu');
}

test('a phone reaches the main menu by taps, and the menu is drawn', async (t) => {
  const context = await openPhone(browser);
  try {
    const started = Date.now();
    const { page, log } = await openGame(context, server.url);
    await waitForScene(page, 'Splash');
    t.diagnostic(`first frame of the splash after ${Date.now() - started} ms`);
    assert.ok(log.some((l) => l.includes('OpenGL ES 3.0')), 'drawn through WebGL 2:\n' +
      log.join('\n'));
    assert.ok(log.includes('web: playing as an Android phone'), log.join('\n'));
    await acceptConsent(page);
    t.diagnostic(`main menu after ${Date.now() - started} ms (with the splash's own wait)`);
    t.diagnostic(`bytes downloaded to the main menu: ${server.bytesSent()} ` +
      JSON.stringify(Object.fromEntries(server.sent)));
    // A frame or two for the menu to settle into place.
    await page.waitForTimeout(500);
    const stats = await colourStats(page, await page.screenshot());
    assert.equal(stats.width, Math.round(phone.width * phone.deviceScaleFactor),
      'drawn at the phone\'s device pixels');
    assert.ok(stats.colours >= 60, `a picture, not a flat screen: ${JSON.stringify(stats)}`);
    // The menu's backdrop is one flat colour by design; the buttons, the
    // title and the banner still cover a tenth of the screen.
    assert.ok(stats.largestShare <= 0.9, `the menu's controls show: ${JSON.stringify(stats)}`);
    const play = await boxOf(page, '/Canvas/Play');
    assert.ok(play && play.x >= 0 && play.y >= 0 && play.x + play.width <= phone.width &&
      play.y + play.height <= phone.height, `Play on screen: ${JSON.stringify(play)}`);
    assert.deepEqual(errorLines(log), []);
  } finally {
    await context.close();
  }
});

test('the consent answer is kept across a reload, so the dialog asks only once', async () => {
  const context = await openPhone(browser);
  try {
    const { page, log } = await openGame(context, server.url);
    await acceptConsent(page);
    // The save reached the browser's storage.
    await page.waitForFunction(() => (Module.steelstrideFlushes || 0) >= 1, null,
      { timeout: 10000 });
    log.length = 0;
    await page.reload();
    await tap(page, '/FullScreenAd/Card/Close');
    // Without the stored answer the dialog would wait for a tap forever.
    await waitForScene(page, 'MainMenu', 20);
    const scenes = log.filter((l) => l.startsWith('web: scene '));
    assert.deepEqual(scenes, ['web: scene Splash', 'web: scene Consent', 'web: scene MainMenu']);
    assert.deepEqual(errorLines(log), []);
  } finally {
    await context.close();
  }
});

test('through level select into level 1 by taps, where the robot walks on the joystick',
  async (t) => {
  const context = await openPhone(browser);
  try {
    const { page, log } = await openGame(context, server.url);
    await acceptConsent(page);
    // On a phone Play shows an interstitial over the level choice loading beneath it.
    await tap(page, '/Canvas/Play');
    await tap(page, '/FullScreenAd/Card/Close', 60);
    await waitForScene(page, 'LevelSelection');
    const started = Date.now();
    await tap(page, '/Canvas/Page 1/Level 1');
    // And again when a level is chosen.
    await tap(page, '/FullScreenAd/Card/Close', 60);
    await waitForScene(page, 'GamePlay', 120);
    t.diagnostic(`level 1 loaded ${Date.now() - started} ms after the tap`);
    await page.waitForTimeout(2000);
    // The city, the robot and the controls: a 3D picture of many colours.
    // STEELSTRIDE_WEB_SHOT=FILE keeps the picture to look at.
    const shot = await page.screenshot({ path: process.env.STEELSTRIDE_WEB_SHOT || undefined });
    const stats = await colourStats(page, shot);
    assert.ok(stats.colours >= 60, JSON.stringify(stats));
    assert.ok(stats.largestShare <= 0.5, `no colour covers half: ${JSON.stringify(stats)}`);

    // The opening story types itself out, then its OK button takes it down
    // and the controls show.
    await tap(page, '/Canvas/StoryPanel/OkButton', 60);
    const joystick = '/Canvas/HUD/JoyStickHolder/Joystick';
    await waitFor(page, 'the joystick', (p) => Module.ccall('steelstride_widget_box', 'number',
      ['string'], [p]) === 1, joystick, 10);
    const stick = await boxOf(page, joystick);
    const before = await positionOf(page, '/Players/Robot');
    // A thumb pushes the stick up (forward) and holds it for two seconds.
    const centre = { x: stick.x + stick.width / 2, y: stick.y + stick.height / 2 };
    await drag(page, centre, { x: centre.x, y: centre.y - stick.height * 0.45 }, { holdMs: 2000 });
    const after = await positionOf(page, '/Players/Robot');
    const moved = Math.hypot(after.x - before.x, after.z - before.z);
    t.diagnostic(`the robot walked ${moved.toFixed(1)} m on the stick`);
    assert.ok(moved > 5, `the robot walks: from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    assert.deepEqual(errorLines(log), []);
  } finally {
    await context.close();
  }
});
