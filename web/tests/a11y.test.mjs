// The page for every student, in Debian's chromium through playwright-core:
// a whole session without a mouse, the menus' letters under a Latin
// layout, axe-core's checks at the moments a student meets, the layout on
// screens from a phone to a wide monitor, and where the page's messages go.
//
// MINIPAS_PAGE names the built page, MINIPAS_BATCH the batch program.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const pageUrl = pathToFileURL(process.env.MINIPAS_PAGE).href;
const batch = process.env.MINIPAS_BATCH;
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const work = mkdtempSync(join(tmpdir(), "minipas-a11y-"));
const kWait = 30_000;  // generous: the machine may be loaded

let browser;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.MINIPAS_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// The page in a window of its own; `device` as playwright's newContext takes it.
async function openPage(device = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...device });
  context.setDefaultTimeout(kWait);
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector("body[data-ready]");
  return page;
}

const paneText = (page, memo) => page.evaluate((m) => document.querySelector(`[data-pane="${m}"]`).paneText, memo);

// F10, waited for to its end.
async function runAll(page) {
  await page.keyboard.press("F10");
  await page.evaluate(() => globalThis.minipas.working);
}

// What holds focus, in a few words: "body" when nothing does.
function focusName(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    if (!a || a === document.body) return "body";
    const pane = a.closest("[data-pane]");
    if (pane) return `pane ${pane.dataset.pane}`;
    const { item, run, tree, scheme, save, button, variable } = a.dataset;
    if (item) return `item ${item}`;
    if (variable) return `start ${variable}`;
    if (run) return `run ${run}`;
    if (tree) return `tree ${tree}`;
    if (scheme) return `scheme ${scheme}`;
    if (save) return `save ${save}`;
    if (button) return `button ${button}`;
    if (a.getAttribute("aria-haspopup") === "menu") return `menu ${a.textContent}`;
    if (a.getAttribute("role") === "tab") return `tab ${a.textContent}`;
    return `${a.tagName.toLowerCase()} ${a.textContent.trim()}`;
  });
}

describe("without a mouse", () => {
  // Twelve assignments: the assembler pane runs past its window.
  const program = `program keys;\nvar a,b,c:integer\nbegin\n${"a:=b;\nb:=c;\nc:=a;\n".repeat(4)}a:=a\nend`;

  // Keys pressed one after another, each with where focus must be after it.
  async function keys(page, steps) {
    for (const [key, expected] of steps) {
      await page.keyboard.press(key);
      assert.equal(await focusName(page), expected, `after ${key}`);
    }
  }

  test("a program typed, translated, every page and pane reached, a pane saved, both panels stepped, About opened and closed", async () => {
    const page = await openPage();
    await keys(page, [["Tab", "menu Исходный текст"], ["Tab", "button newSource"], ["Tab", "button loadSource"],
      ["Tab", "save 1"], ["Tab", "pane 1"], ["Control+a", "pane 1"], ["Delete", "pane 1"]]);
    await page.keyboard.type(program);
    assert.equal(await paneText(page, 1), program);
    await runAll(page);
    assert.equal(await focusName(page), "pane 1");
    // The pages through the tab strip, then Alt+PgDn from pane to pane.
    await keys(page, [["Tab", "tab Результат"], ["Alt+PageDown", "tab Текст"], ["Alt+PageUp", "tab Результат"],
      ["Home", "tab Текст"], ["Tab", "save 2"], ["Tab", "pane 2"], ["Alt+PageDown", "pane 3"], ["Shift+Tab", "save 3"]]);
    const file = join(work, "keys.pas");
    writeFileSync(file, program);
    const [saved] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
    assert.deepEqual(readFileSync(await saved.path()), execFileSync(batch, ["--pane", "3", "--cp1251", file]));
    await keys(page, [["Tab", "pane 3"], ["Alt+PageDown", "pane 4"], ["Tab", "pane 5"], ["Tab", "pane 6"],
      ["Alt+PageDown", "pane 7"], ["Shift+Tab", "save 7"], ["Alt+PageDown", "pane 8"], ["Alt+PageDown", "pane 2"],
      ["Alt+PageUp", "pane 8"]]);
    // The assembler pane: a caret that goes to the end and takes the text along.
    const scrolled = (beyondTop) => page.waitForFunction((b) =>
      document.querySelector('[data-pane="8"] .cm-scroller').scrollTop > 0 === b, beyondTop);
    await page.keyboard.press("Control+End");
    assert.equal((await page.evaluate(() => document.querySelector('[data-pane="8"]').caret)).line,
      (await paneText(page, 8)).split("\n").length - 1);
    await scrolled(true);
    await page.keyboard.press("Control+Home");
    await scrolled(false);
    // «Выполнение» (П, on the G key) stepped, run to its end, closed by Escape.
    await keys(page, [["Alt+KeyA", "item phase1"], ["KeyG", "run step"], ["Enter", "run step"], ["Tab", "run end"],
      ["Enter", "run restart"], ["Escape", "pane 8"]]);
    assert.equal(await page.locator(".runpanel").isHidden(), true);
    // «Разбор» (Р, on the H key) stepped, run to its end, closed by its button.
    await keys(page, [["Alt+KeyA", "item phase1"], ["KeyH", "tree step"], ["Enter", "tree step"], ["Tab", "tree end"],
      ["Enter", "tree restart"], ["Tab", "tree close"], ["Enter", "pane 8"]]);
    assert.equal(await page.locator(".treepanel").isHidden(), true);
    // «Схема» (С, on the C key): the chart takes focus, the arrow keys mark
    // its statements in turn; closed by Escape.
    await keys(page, [["Alt+KeyA", "item phase1"], ["KeyC", "scheme picture"], ["ArrowDown", "scheme picture"],
      ["ArrowDown", "scheme picture"], ["Shift+Tab", "scheme close"]]);
    assert.equal(await page.locator('.schemepanel [data-highlight="current"]').count(), 1);
    assert.equal(await page.locator('[data-pane="1"] .cm-linked').allTextContents().then((t) => t.join("")), "b:=c;");
    await keys(page, [["Escape", "pane 8"]]);
    assert.equal(await page.locator(".schemepanel").isHidden(), true);
    // About (О, on the J key), closed by Escape.
    await keys(page, [["Alt+KeyJ", "button OK"], ["Escape", "pane 8"]]);
    await page.locator("dialog").waitFor({ state: "detached" });
    await page.context().close();
  });

  test("focus is never dropped: a run that stops under the key, the panel started again, the menu bar left", async () => {
    const page = await openPage();
    await page.locator('[data-pane="1"] .cm-content').focus();
    await runAll(page);
    // The example stops on an unset A: «Шаг» disables itself under the key.
    await keys(page, [["Alt+KeyA", "item phase1"], ["KeyG", "run step"]]);
    for (let k = 0; k < 40 && (await focusName(page)) === "run step"; ++k) await page.keyboard.press("Enter");
    assert.equal(await focusName(page), "run restart");
    assert.match(await page.locator("#run-next").textContent(), /^Остановка на строке/);
    // F10 starts the open panel again, its table drawn anew: focus stays on the same field.
    await keys(page, [["Shift+Tab", "start C"]]);
    await runAll(page);
    assert.equal(await focusName(page), "start C");
    // Through the menu bar and out of it, back where focus was.
    await keys(page, [["Escape", "pane 1"], ["Alt+KeyB", "item newSource"], ["Escape", "menu Исходный текст"],
      ["ArrowRight", "menu Параметры"], ["ArrowDown", "item font"], ["ArrowRight", "item phase1"],
      ["ArrowRight", "item about"], ["ArrowRight", "menu Исходный текст"], ["Escape", "pane 1"]]);
    await page.context().close();
  });
});

describe("Alt with the key of a menu's letter on the Russian layout, whatever the layout", () => {
  // The key pressed (the Latin layout's); what opens: a menu's first item
  // focused, the About window's button, or nothing; where Escape leaves focus.
  const kCases = [
    ["Alt+KeyB", "item newSource", "menu Исходный текст"],  // И
    ["Alt+KeyG", "item font", "menu Параметры"],  // П
    ["Alt+KeyA", "item phase1", "menu Фазы транслятора"],  // Ф
    ["Alt+Shift+KeyA", "item phase1", "menu Фазы транслятора"],
    ["Alt+KeyJ", "button OK", "pane 1"],  // О: «О программе»
    ["Alt+KeyX", "pane 1", "pane 1"],  // Ч: no menu
    ["Alt+Digit1", "pane 1", "pane 1"],
    ["Alt+Semicolon", "pane 1", "pane 1"],
  ];
  let page, source;
  before(async () => {
    page = await openPage();
    source = await paneText(page, 1);
  });
  after(() => page.context().close());

  for (const [key, opens, escape] of kCases) {
    test(`${key} from the source pane: ${opens}, the source unchanged`, async () => {
      await page.locator('[data-pane="1"] .cm-content').focus();
      await page.keyboard.press(key);
      assert.equal(await focusName(page), opens);
      assert.equal(await paneText(page, 1), source);
      await page.keyboard.press("Escape");
      assert.equal(await focusName(page), escape);
    });
  }

  test("in an open menu its items' letters by the same keys: Ш on the I key opens the font window", async () => {
    await page.locator('[data-pane="1"] .cm-content').focus();
    await page.keyboard.press("Alt+KeyG");
    await page.keyboard.press("KeyI");
    await page.locator("dialog[open].font").waitFor();
    await page.keyboard.press("Escape");
    await page.locator("dialog").waitFor({ state: "detached" });
  });

  test("the Russian layout's own letter still opens its menu", async () => {
    await page.locator('[data-pane="1"] .cm-content').focus();
    await page.evaluate(() => document.activeElement.dispatchEvent(new KeyboardEvent("keydown",
      { key: "ф", code: "KeyA", altKey: true, bubbles: true, cancelable: true })));
    assert.equal(await focusName(page), "item phase1");
    await page.keyboard.press("Escape");
  });
});

describe("axe-core finds nothing", () => {
  let page;
  before(async () => (page = await openPage()));
  after(() => page.context().close());

  // Every violation at this moment, as "rule: the elements".
  async function violations() {
    if (!(await page.evaluate(() => "axe" in globalThis))) await page.addScriptTag({ content: axeSource });
    const found = await page.evaluate(async () => (await globalThis.axe.run(document, { resultTypes: ["violations"] })).violations
      .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    return found;
  }
  const open = async (item) => {
    await page.click(`.menu:has([data-item="${item}"]) > button`);
    await page.click(`[data-item="${item}"]`);
  };

  // Each moment: how to reach it from the one before.
  const kMoments = [
    ["at the start", async () => {}],
    ["with a menu open", () => page.click('.menu:has([data-item="run"]) > button')],
    ["after F10", async () => {
      await page.keyboard.press("Escape");
      await runAll(page);
    }],
    ["with «Выполнение» open", () => open("run")],
    ["with «Разбор» open", async () => {
      await page.click('[data-run="close"]');
      await open("tree");
      await page.click('[data-tree="end"]');
    }],
    ["with «Схема» open", async () => {
      await page.click('[data-tree="close"]');
      await open("scheme");
    }],
    ["with the About window open", async () => {
      await page.click('[data-scheme="close"]');
      await page.click('[data-item="about"]');
    }],
  ];
  for (const [moment, reach] of kMoments) {
    test(moment, async () => {
      await reach();
      assert.deepEqual(await violations(), []);
    });
  }
});

// In the page: every fault of the layout as drawn now. Controls (buttons,
// fields, tabs, panes, headings) that overlap one another, or that lie
// cut by the window or by a box that does not scroll; a page that scrolls
// as a whole; targets under `minTarget` px for a finger. An open menu and
// a message are checked against the window only; an open dialog alone.
function layoutFaults({ width, height, minTarget }) {
  const faults = [];
  if (innerWidth !== width || innerHeight !== height) faults.push(`window ${innerWidth}×${innerHeight}, not ${width}×${height}`);
  const page = document.scrollingElement;
  if (page.scrollWidth > innerWidth || page.scrollHeight > innerHeight)
    faults.push(`page ${page.scrollWidth}×${page.scrollHeight} px in a ${innerWidth}×${innerHeight} window`);
  const scope = document.querySelector("dialog[open]") ?? document.body;
  const name = (e) => `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ""}${e.dataset.pane ? ` pane ${e.dataset.pane}` : ""}` +
    `${e.dataset.save ? ` save ${e.dataset.save}` : ""} «${(e.getAttribute("aria-label") ?? e.textContent).trim().slice(0, 24)}»`;
  const shown = (e) => e.getClientRects().length > 0 && !e.closest("[hidden], .visually-hidden") &&
    getComputedStyle(e).visibility === "visible";
  const boxes = [];
  const controls = 'button, input:not([type="file"]), select, [role="tab"], [data-pane], h2, .heading > span, .run-tip, .toast, ' +
    ".context-menu, .runpanel table, .treepanel .tree, .treepanel .grammar, #run-next, #run-note, #run-status, [data-tree-expectation]";
  for (const e of scope.querySelectorAll(controls)) {
    if (!shown(e)) continue;
    const r = e.getBoundingClientRect();
    if (minTarget && e.matches('button, input, select, [role="tab"]') && (r.width < minTarget || r.height < minTarget))
      faults.push(`${name(e)}: ${Math.round(r.width)}×${Math.round(r.height)} px, under ${minTarget}`);
    // The part of it in sight: clipped by each box around it that clips.
    let seen = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    for (let a = e.parentElement; a && a !== document.documentElement; a = a.parentElement) {
      const style = getComputedStyle(a);
      if (style.overflowX === "visible" && style.overflowY === "visible") continue;
      const b = a.getBoundingClientRect();
      const clip = { left: b.left + a.clientLeft, top: b.top + a.clientTop };
      Object.assign(clip, { right: clip.left + a.clientWidth, bottom: clip.top + a.clientHeight });
      const across = (axis, from, to) => !/auto|scroll/.test(style[axis]) && (seen[from] < clip[from] - 0.5 || seen[to] > clip[to] + 0.5);
      if (across("overflowX", "left", "right") || across("overflowY", "top", "bottom")) faults.push(`${name(e)}: cut by ${name(a)}`);
      seen = { left: Math.max(seen.left, clip.left), top: Math.max(seen.top, clip.top),
        right: Math.min(seen.right, clip.right), bottom: Math.min(seen.bottom, clip.bottom) };
    }
    if (seen.right <= seen.left || seen.bottom <= seen.top) continue;  // scrolled out of its box
    if (seen.left < -0.5 || seen.top < -0.5 || seen.right > innerWidth + 0.5 || seen.bottom > innerHeight + 0.5)
      faults.push(`${name(e)}: past the window`);
    boxes.push({ e, seen, layer: e.closest('.menubar [role="menu"], .toast, .context-menu') ? "popup" : "page" });
  }
  for (const [i, a] of boxes.entries()) {
    for (const b of boxes.slice(i + 1)) {
      if (a.layer !== b.layer || a.layer === "popup" || a.e.contains(b.e) || b.e.contains(a.e)) continue;
      const w = Math.min(a.seen.right, b.seen.right) - Math.max(a.seen.left, b.seen.left);
      const h = Math.min(a.seen.bottom, b.seen.bottom) - Math.max(a.seen.top, b.seen.top);
      if (w > 1 && h > 1) faults.push(`${name(a.e)} over ${name(b.e)}: ${Math.round(w)}×${Math.round(h)} px`);
    }
  }
  const table = document.querySelector(".runpanel:not([hidden]) table");
  if (table && table.offsetWidth > table.parentElement.clientWidth)
    faults.push(`run table ${table.offsetWidth} px wide in ${table.parentElement.clientWidth} px`);
  return faults;
}

describe("the layout on every screen: nothing cut, nothing over anything else", () => {
  // The window in CSS pixels, and where a panel goes in it.
  const kScreens = [
    { name: "a phone, 390×844, by touch", width: 390, height: 844, touch: true, panel: "below" },
    { name: "800×600", width: 800, height: 600, panel: "below" },
    { name: "1024×768", width: 1024, height: 768, panel: "below" },
    { name: "a tablet upright, 1024×1366", width: 1024, height: 1366, panel: "below" },
    { name: "1366×768", width: 1366, height: 768, panel: "beside" },
    { name: "1920×1080", width: 1920, height: 1080, panel: "beside" },
    { name: "1920×1080 at device scale 2 (960×540)", width: 960, height: 540, scale: 2, panel: "below" },
    { name: "2732×1536 at device scale 2 (1366×768)", width: 1366, height: 768, scale: 2, panel: "beside" },
  ];

  for (const screen of kScreens) {
    test(screen.name, async () => {
      const { width, height } = screen;
      const page = await openPage({ viewport: { width, height }, deviceScaleFactor: screen.scale ?? 1,
        hasTouch: !!screen.touch, isMobile: !!screen.touch });
      const faults = [];
      const check = async (moment) => {
        for (const fault of await page.evaluate(layoutFaults, { width, height, minTarget: screen.touch ? 24 : 0 }))
          faults.push(`${moment}: ${fault}`);
      };
      // Where the open panel stands against the result pages.
      const placement = () => page.evaluate(() => {
        const panel = document.querySelector(".runpanel:not([hidden]), .treepanel:not([hidden]), .schemepanel:not([hidden])").getBoundingClientRect();
        const results = document.querySelector(".results").getBoundingClientRect();
        return panel.left >= results.right ? "beside" : panel.top >= results.bottom ? "below" : "over";
      });
      await check("at the start");
      for (const menu of ["newSource", "font", "run"]) {
        await page.click(`.menu:has([data-item="${menu}"]) > button`);
        await check(`the menu of ${menu} open`);
        await page.keyboard.press("Escape");
      }
      await runAll(page);
      for (let tab = 0; tab < 5; ++tab) {
        await page.click(`#tab-${tab}`);
        await check(`page ${tab}`);
      }
      await page.click('.menu:has([data-item="run"]) > button');
      await page.click('[data-item="run"]');
      assert.equal(await placement(), screen.panel, "«Выполнение»");
      await check("«Выполнение»");
      await page.locator('input[data-variable="A"]').fill("99999");
      await page.locator('input[data-variable="A"]').press("Tab");
      await check("a starting value refused");
      await page.click('[data-run="close"]');
      await page.click('.menu:has([data-item="tree"]) > button');
      await page.click('[data-item="tree"]');
      await page.click('[data-tree="end"]');
      assert.equal(await placement(), screen.panel, "«Разбор»");
      await check("«Разбор» at its end");
      await page.click('[data-tree="close"]');
      await page.click('.menu:has([data-item="scheme"]) > button');
      await page.click('[data-item="scheme"]');
      assert.equal(await placement(), screen.panel, "«Схема»");
      await check("«Схема»");
      await page.click('[data-scheme="close"]');
      await page.click('[data-item="about"]');
      await check("the About window");
      assert.deepEqual(faults, []);
      await page.context().close();
    });
  }
});

describe("the page's messages", () => {
  test("a refused starting value: said in a row under its cell, within the table, over no other row", async () => {
    const page = await openPage({ viewport: { width: 1366, height: 768 } });
    await runAll(page);
    await page.click('.menu:has([data-item="run"]) > button');
    await page.click('[data-item="run"]');
    await page.locator('input[data-variable="A"]').fill("40000");
    await page.locator('input[data-variable="A"]').press("Tab");
    const rows = await page.locator(".runpanel tr").evaluateAll((list) => list.map((row) => {
      const r = row.getBoundingClientRect();
      return { text: row.textContent, top: r.top, bottom: r.bottom, right: r.right };
    }));
    const table = await page.locator(".runpanel table").boundingBox();
    const tip = rows.findIndex((row) => row.text === 'Начальное значение — целое число от -32768 до 32767 или "?"');
    assert.equal(rows[tip - 1].text.startsWith("A"), true);  // just under A's row
    assert.ok(rows[tip].right <= table.x + table.width + 0.5);
    assert.ok(rows[tip].top >= rows[tip - 1].bottom - 1 && rows[tip + 1].top >= rows[tip].bottom - 1);
    await page.context().close();
  });

  for (const [width, height] of [[1366, 768], [390, 844]]) {
    test(`the paste cut at 500 characters says so inside a ${width}×${height} window`, async () => {
      const page = await openPage({ viewport: { width, height } });
      await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
      await page.click('[data-button="newSource"]');
      await page.evaluate(() => navigator.clipboard.writeText("x".repeat(620)));
      await page.locator('[data-pane="1"] .cm-content').press("Control+v");
      const toast = page.locator(".toast");
      assert.equal(await toast.textContent(), "Вставлено не всё: исходный текст вмещает не больше 500 символов, 120 не поместились.");
      const box = await toast.boundingBox();
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height, JSON.stringify(box));
      await page.context().close();
    });
  }

  test("«Загрузка...» until the translator has started, then the window", async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    // The core's WebAssembly held back until the test lets it go.
    await page.addInitScript(() => {
      const instantiate = WebAssembly.instantiate;
      const held = new Promise((resolve) => (globalThis.releaseCore = resolve));
      WebAssembly.instantiate = async (...args) => (await held, instantiate.apply(WebAssembly, args));
    });
    await page.goto(pageUrl);
    const word = page.getByRole("status").filter({ hasText: "Загрузка..." });
    await word.waitFor({ state: "visible", timeout: kWait });
    assert.equal(await page.locator("body[data-ready]").count(), 0);
    await page.evaluate(() => globalThis.releaseCore());
    await page.waitForSelector("body[data-ready]", { timeout: kWait });
    assert.equal(await word.count(), 0);
    await context.close();
  });
});
