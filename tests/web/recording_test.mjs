// A run that hits an error in the browser keeps its recording in the page's
// storage and offers it for download: at once, and again after a reload,
// until the player dismisses it. The error comes from the page's address
// (error-after-frames, as the desktop's --crash-after-frames). Needs the page
// built (scripts/web.sh); run: node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { servePage } from './page_server.mjs';
import { launchBrowser, openPhone, openGame, repo } from './phone.mjs';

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

const link = '#recording-link';

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(link)]);
  return { name: file.suggestedFilename(), text: readFileSync(await file.path(), 'utf8') };
}

// Every flush asked for has reached the browser's storage.
async function stored(page) {
  await page.waitForFunction(() => !Module.steelstrideFlushing(), null, { timeout: 10000 });
}

test('the recording of a run that hit an error is offered, kept across a reload, and goes when dismissed',
  async () => {
  const context = await openPhone(browser);
  try {
    const { page, log } = await openGame(context, server.url + '?error-after-frames=30');
    await page.waitForSelector(link, { state: 'visible', timeout: 60000 });
    const named = log.find((l) => l.includes('the recording of this run up to that error is in '));
    assert.ok(named, log.join('\n'));
    const path = named.match(/is in (\/store\/recording-[0-9-]+\.txt)/)?.[1];
    assert.ok(path, named);

    const first = await download(page);
    assert.equal(first.name, path.split('/').pop());
    assert.ok(first.text.startsWith('steelstride recording '), first.text.slice(0, 200));
    // Written at the end of the erring frame, as the phone played it.
    assert.match(first.text, /^error 30 [0-9a-f]{16}$/m);
    assert.match(first.text, /^platform android$/m);
    await stored(page);

    // A new load with no error of its own still offers the last one.
    log.length = 0;
    await page.goto(server.url);
    await page.waitForSelector(link, { state: 'visible', timeout: 60000 });
    const again = await download(page);
    assert.equal(again.name, first.name);
    assert.equal(again.text, first.text);
    assert.ok(!log.some((l) => /error/i.test(l)), log.join('\n'));

    // Dismissed, it is gone from storage: the next load offers nothing.
    await page.click('#recording-dismiss');
    assert.equal(await page.isVisible(link), false);
    await stored(page);
    await page.reload();
    await page.waitForFunction(() => Module.steelstrideScene === 'Splash', null, { timeout: 60000 });
    assert.equal(await page.isVisible(link), false);
    assert.equal(await page.evaluate(() => Module.steelstrideKeptRecording ?? null), null);
  } finally {
    await context.close();
  }
});
