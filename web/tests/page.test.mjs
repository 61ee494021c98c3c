// The page in Debian's chromium, driven by playwright-core: its panes and
// its downloads against minipas-batch on the same file, byte for byte; the
// error's place, a link, the run panel, the panel «Разбор» against
// minipas-batch --tree and its diagram, the panel «Схема» against
// minipas-batch --flowchart, the refusals and the limit, memory running out,
// the progress of a long F10, the context menu, the tooltips, the bands
// and the About window; and the page opened from disk with the network off.
//
// MINIPAS_PAGE names the built page, MINIPAS_BATCH the batch program;
// MINIPAS_SCREENSHOT (optional) where to keep the picture after F10.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const pagePath = process.env.MINIPAS_PAGE;
const batch = process.env.MINIPAS_BATCH;
const pageUrl = pathToFileURL(pagePath).href;
const work = mkdtempSync(join(tmpdir(), "minipas-web-"));
const kWait = 30_000;  // generous: the machine may be loaded

// Windows-1251 bytes of a text of ASCII and Cyrillic (the fixtures' letters).
function cp1251(text) {
  const bytes = [];
  for (const ch of text) {
    const c = ch.codePointAt(0);
    if (c < 0x80) bytes.push(c);
    else if (c >= 0x410 && c <= 0x44f) bytes.push(c - 0x410 + 0xc0);
    else if (c === 0x401) bytes.push(0xa8);
    else if (c === 0x451) bytes.push(0xb8);
    else throw new Error(`no Windows-1251 byte for ${ch}`);
  }
  return Buffer.from(bytes);
}

// The sources, each written as a file in one of the encodings the page reads.
const kSources = [
  ["no PROGRAM", "begin end\r\n", "cp1251"],
  ["no program name", "program;\r\nbegin end\r\n", "cp1251"],
  ["no ';' after the name", "program p\r\nvar a:integer;\r\nbegin end\r\n", "cp1251"],
  ["no VAR", "program p;\r\nbegin end\r\n", "utf8"],
  ["no variable name", "program p;\r\nvar ;\r\nbegin end\r\n", "cp1251"],
  ["no ':'", "program p;\r\nvar a integer;\r\nbegin end\r\n", "cp1251"],
  ["unknown type", "program p;\r\nvar a:real;\r\nbegin end\r\n", "cp1251"],
  ["repeated variable", "program p;\r\nvar a,a:integer;\r\nbegin\r\na:=1\r\nend\r\n", "cp1251"],
  ["no BEGIN", "program p;\nvar a:integer\na:=1\nend\n", "cp1251"],
  ["no CASE selector", "program p;\nvar a:integer\nbegin\ncase of\nend\nend\n", "cp1251"],
  ["no OF", "program p;\nvar a:integer\nbegin\ncase a 5: a:=1\nend\nend\n", "cp1251"],
  ["no CASE label", "program p;\nvar a:integer\nbegin\ncase a of\n: a:=1\nend\nend\n", "cp1251"],
  ["no ':' after the label", "program p;\nvar a:integer\nbegin\ncase a of\n5 a:=1\nend\nend\n", "cp1251"],
  ["no variable to assign", "program p;\nvar a:integer\nbegin\n5:=a\nend\n", "cp1251"],
  ["no ':='", "program p;\nvar a:integer\nbegin\na=1\nend\n", "cp1251"],
  ["no END", "program p;\nvar a:integer\nbegin\na:=a\nb\n", "cp1251"],
  ["':=' across lines", "program p;\r\nvar a,b:integer\r\nbegin\r\na:\r\n=b;\r\nb\r\n:=\r\na\r\nend\r\n", "cp1251"],
  ["Cyrillic names", "program счёт;\r\nvar сумма,ёжик:integer\r\nbegin\r\nсумма:=ёжик\r\nend\r\n", "cp1251"],
  ["Cyrillic names in UTF-8 with its mark", "\ufeffprogram p;\nvar Ёж:integer\nbegin\nЁж:=Ёж\nend\n", "utf8"],
  ["CASE", "program p;\nvar a,b:integer\nbegin\ncase a of\n1: b:=a;\n2: a:=b;\nend\nb:=a\nend\n", "utf8"],
  ["no line break at the end", "program p;\r\nvar a:integer\r\nbegin\r\na:=a\r\nend", "cp1251"],
];

function writeSource(name, text, encoding) {
  const file = join(work, `${name.replace(/[^a-z0-9]+/gi, "_")}.pas`);
  writeFileSync(file, encoding === "utf8" ? Buffer.from(text, "utf8") : cp1251(text));
  return file;
}

// What minipas-batch writes for a pane: the pane as text (UTF-8, LF), or
// the saved bytes (Windows-1251, CR LF).
function batchOut(file, code, form, options = []) {
  try {
    return execFileSync(batch, ["--pane", code, form === "text" ? "--utf8" : "--cp1251", ...options, file],
      { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 28 });
  } catch (e) {
    if (e.status === 1) return e.stdout;  // a syntax error still writes the pane
    throw e;
  }
}

let context;
let page;

async function openPage(target = page) {
  await target.goto(pageUrl);
  await target.waitForSelector("body[data-ready]", { timeout: kWait });
}

before(async () => {
  context = await chromium.launchPersistentContext(mkdtempSync(join(tmpdir(), "minipas-chromium-")), {
    executablePath: process.env.MINIPAS_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1280, height: 720 },
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  context.setDefaultTimeout(kWait);
  page = context.pages()[0] ?? (await context.newPage());
  await openPage();
});

after(async () => {
  await context?.close();
  rmSync(work, { recursive: true, force: true });
});

const paneText = (memo) => page.evaluate((m) => document.querySelector(`[data-pane="${m}"]`).paneText, memo);
const isEnabled = (item) => page.evaluate((i) => !document.querySelector(`[data-item="${i}"]`).disabled, item);

// A file chosen in the load dialog; the page reads it in the background.
async function choose(file) {
  await page.setInputFiles('[data-action="load"]', file);
}

// A file that the page takes: chosen, then waited for until the source
// pane holds its text as minipas-batch reads it (a text that differs from
// the pane's, or the wait could end before the load).
async function load(file) {
  await choose(file);
  await page.waitForFunction((t) => document.querySelector('[data-pane="1"]').paneText === t,
    batchOut(file, "1", "text").toString("utf8"));
}

// A key of the window's commands, waited for until its work has ended: a
// command that lasts shows its progress and ends later.
async function command(key) {
  await page.locator("body").press(key);
  await page.evaluate(() => globalThis.minipas.working);
}

// F10, then the box of a cancelled translation closed when it comes (it
// comes as the work ends).
async function runAll() {
  await command("F10");
  const box = page.locator("dialog[open]");
  if (await box.count()) await box.getByRole("button").click();
}

// The result page of each save button but the source's.
const kSavePage = { 2: 0, 3: 1, 456: 2, 7: 3, 8: 4 };

async function download(code) {
  if (code in kSavePage) await page.click(`#tab-${kSavePage[code]}`);
  const [file] = await Promise.all([page.waitForEvent("download"), page.click(`[data-save="${code}"]`)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

test("the page opens as the window does: page «Текст» alone, its tab selected and the only one in the Tab order", async () => {
  const state = await page.evaluate(() => {
    const tabs = [...document.querySelectorAll('[role="tab"]')];
    return {
      selected: tabs.map((tab) => tab.getAttribute("aria-selected")),
      tabbable: tabs.map((tab) => tab.tabIndex),
      shown: [...document.querySelectorAll('[role="tabpanel"]')].map((panel) => !panel.hidden),
    };
  });
  assert.deepEqual(state, {
    selected: ["true", "false", "false", "false", "false"],
    tabbable: [0, -1, -1, -1, -1],
    shown: [true, false, false, false, false],
  });
});

describe("after F10 every pane and every download equals minipas-batch", () => {
  test("the example program", async () => {
    const example = join(work, "example.pas");
    writeFileSync(example, Buffer.from(await paneText(1), "utf8"));
    await runAll();
    for (const [memo, code] of [[1, "1"], [2, "2"], [3, "3"], [7, "7"], [8, "8"]])
      assert.equal(await paneText(memo), batchOut(example, code, "text").toString("utf8"), `pane ${memo}`);
    for (const code of ["1", "2", "3", "456", "7", "8"]) {
      const saved = await download(code);
      assert.equal(saved.name, "noname.txt");
      assert.deepEqual(saved.bytes, batchOut(example, code, "bytes"), `save ${code}`);
    }
    const picture = process.env.MINIPAS_SCREENSHOT;
    if (picture) await page.screenshot({ path: picture });
  });

  for (const [name, text, encoding] of kSources) {
    test(name, async () => {
      const file = writeSource(name, text, encoding);
      await load(file);
      await runAll();
      for (const [memo, code] of [[2, "2"], [3, "3"], [7, "7"], [8, "8"]])
        assert.equal(await paneText(memo), batchOut(file, code, "text").toString("utf8"), `pane ${memo}`);
      for (const code of ["1", "456", "7", "8"])
        assert.deepEqual((await download(code)).bytes, batchOut(file, code, "bytes"), `save ${code}`);
    });
  }
});

describe("the window's rules", () => {
  test("the error's place: the caret and the red mark where minipas-batch --check says", async () => {
    const file = writeSource("error place", "program p;\nvar a:integer\nbegin\ncase a of\n5 a:=1\nend\nend\n", "cp1251");
    await load(file);
    await runAll();
    let check = "";
    try {
      execFileSync(batch, ["--check", file]);
    } catch (e) {
      check = e.stdout.toString();
    }
    const [, line, column] = /:(\d+):(\d+): error/.exec(check);
    const caret = await page.evaluate(() => document.querySelector('[data-pane="1"]').caret);
    assert.deepEqual(caret, { line: Number(line) - 1, column: Number(column) - 1 });
    assert.equal(await page.locator('[data-pane="1"] .cm-error-place').textContent(), "a");
    // An edit of the source takes the mark away and the phases after the first.
    await page.locator('[data-pane="1"] .cm-content').press("End");
    await page.keyboard.type(" ");
    await page.locator('[data-pane="1"] .cm-error-place').waitFor({ state: "detached" });
    assert.deepEqual(await Promise.all([1, 2, 3, 4, 5].map((k) => isEnabled(`phase${k}`))), [true, false, false, false, false]);
  });

  test("the phase commands open one by one, and F2 before F1 does nothing", async () => {
    await load(writeSource("phases", "program p;\nvar a,b:integer\nbegin\na:=b\nend\n", "cp1251"));
    const words = await paneText(3);
    await command("F2");
    assert.equal(await paneText(3), words);
    assert.equal(await isEnabled("phase2"), false);
    for (let k = 1; k <= 5; ++k) {
      await command(`F${k}`);
      if (k < 5) assert.equal(await isEnabled(`phase${k + 1}`), true, `after F${k}`);
    }
    assert.match(await paneText(8), /mov AX,B/);
  });

  // A new program, each way it comes: the old one's results go, and every
  // command that needs them, F5 on the empty source included; the panels
  // that showed them close.
  const kNewPrograms = [
    ["a file loaded", () => load(writeSource("new program", "program q;\nvar x:integer\nbegin\nx:=x\nend\n", "cp1251"))],
    ["an empty file loaded", async () => {
      await choose(writeSource("empty", "", "cp1251"));
      await page.waitForFunction(() => document.querySelector('[data-pane="1"]').paneText === "");
    }],
    ["«Создать новый»", () => page.click('[data-button="newSource"]')],
  ];
  for (const [name, newProgram] of kNewPrograms) {
    test(`${name} after F10 and its panels: no results, only phase 1 and F10 available`, async () => {
      await load(writeSource("old program", "program p;\nvar a,b:integer\nbegin\na:=b\nend\n", "cp1251"));
      await runAll();
      for (const item of ["run", "tree"]) {
        await page.click(`.menu:has([data-item="${item}"]) > button`);
        await page.click(`[data-item="${item}"]`);
      }
      await newProgram();
      assert.deepEqual(await Promise.all([2, 3, 4, 5, 6, 7, 8].map(paneText)), ["", "", "", "", "", "", ""]);
      const items = ["phase1", "phase2", "phase3", "phase4", "phase5", "runAll", "run", "tree"];
      assert.deepEqual(await Promise.all(items.map(isEnabled)), [true, false, false, false, false, true, false, false]);
      await command("F5");
      assert.equal(await paneText(8), "");
      assert.deepEqual([await page.locator(".runpanel").isHidden(), await page.locator(".treepanel").isHidden()], [true, true]);
    });
  }

  // Enter and its chords after an indented line, in each pane (on the page
  // that shows it): a bare line break, as the window's panes make.
  const kLineBreaks = [[1, null, "Enter"], [1, null, "Shift+Enter"], [1, null, "Control+Enter"], [2, 0, "Enter"], [3, 1, "Enter"],
    [4, 2, "Enter"], [5, 2, "Enter"], [6, 2, "Enter"], [7, 3, "Enter"], [8, 4, "Enter"]];
  test("Enter after an indented line breaks it without indenting the next, in every pane", async () => {
    for (const [memo, tab, key] of kLineBreaks) {
      if (tab !== null) await page.click(`#tab-${tab}`);
      const pane = page.locator(`[data-pane="${memo}"] .cm-content`);
      await pane.click();
      await pane.press("Control+a");
      await page.keyboard.type("  a:=b;");
      await page.keyboard.press(key);
      await page.keyboard.type("b:=a");
      assert.equal(await paneText(memo), "  a:=b;\nb:=a", `${key} in pane ${memo}`);
    }
  });

  test("a caret in the assembler pane marks its statement in the source pane", async () => {
    await load(writeSource("link", "program p;\nvar a,b:integer\nbegin\n  a:=b;\n  b:=a\nend\n", "cp1251"));
    await runAll();
    await page.click('.tabs [role="tab"]:has-text("Результат")');
    await page.locator('[data-pane="8"] .cm-line', { hasText: "mov AX,A" }).click();
    await page.locator('[data-pane="1"] .cm-linked').first().waitFor();
    const linked = await page.locator('[data-pane="1"] .cm-linked').evaluateAll((marks) => marks.map((m) => m.textContent).join("|"));
    assert.equal(linked.replaceAll("|", ""), "b:=a");
  });

  test("the run panel, beside the panes, ends with the values of minipas-batch --run; a stopped run marks its line", async () => {
    const file = writeSource("run", "program p;\nvar a,b,c:integer\nbegin\ncase a of\n3: b:=c;\n4: c:=a;\nend\nc:=b\nend\n", "cp1251");
    const starts = { A: "3", B: "?", C: "-12" };
    const expected = execFileSync(batch, ["--run", "--utf8", ...Object.entries(starts).flatMap(([n, v]) => ["--set", `${n}=${v}`]), file]).toString();
    await load(file);
    await runAll();
    await page.click('.menu:has([data-item="run"]) > button');
    await page.click('[data-item="run"]');
    const panel = page.locator(".runpanel");
    const start = (name) => panel.locator(`input[data-variable="${name}"]`);
    assert.equal(await panel.locator("#run-zf").textContent(), "?");  // no comparison yet
    for (const [name, value] of Object.entries(starts)) {
      await start(name).fill(value);
      await start(name).press("Tab");
    }
    // A value no INTEGER holds is refused under its cell, and the cell goes back.
    await start("A").fill("40000");
    await start("A").press("Tab");
    assert.equal(await page.locator(".run-tip").textContent(), 'Начальное значение — целое число от -32768 до 32767 или "?"');
    assert.equal(await start("A").inputValue(), "3");
    // Steps to the first line made from a statement.
    const statement = page.locator('[data-pane="1"] .cm-linked');
    for (let k = 0; k < 20 && (await statement.count()) === 0; ++k) await panel.locator('[data-run="step"]').click();
    assert.match(await panel.locator("#run-next").textContent(), /^Следующая строка \(\d+\):$/);
    assert.match(await panel.locator("#run-note").textContent(), / — /);
    // The line about to run and its statement stay in sight, the panel over neither.
    const runLine = page.locator('[data-pane="8"] .cm-run-line');
    const box = await panel.boundingBox(), results = await page.locator(".results").boundingBox();
    assert.ok(box.x >= results.x + results.width, `${box.x} >= ${results.x + results.width}`);
    for (const mark of [runLine, statement.first()]) {
      const at = await mark.boundingBox();
      assert.equal(await page.evaluate(({ x, y }) => !!document.elementFromPoint(x, y)?.closest("[data-pane]"),
        { x: at.x + 2, y: at.y + at.height / 2 }), true);
    }
    await panel.locator('[data-run="end"]').click();
    const values = await panel.locator("td[data-value]").evaluateAll((cells) =>
      cells.map((c) => `${c.dataset.value}=${c.textContent}\n`).join(""));
    assert.equal(values, expected);
    assert.deepEqual(await panel.locator("td[data-hex]").allTextContents(), ["0003h", "0FFF4h", "0FFF4h"]);
    assert.match(await panel.locator("#run-ax").textContent(), /^-?\d+ \(0?[0-9A-F]{4}h\)$/);
    // A comparison of an unset A stops the run on its line, marked in red.
    await start("A").fill("?");
    await start("A").press("Tab");
    await panel.locator('[data-run="end"]').click();
    assert.match(await panel.locator("#run-next").textContent(), /^Остановка на строке \d+: +cmp AX,3$/);
    assert.equal(await page.locator('[data-pane="8"] .cm-stop-line').count(), 1);
    await panel.locator('[data-run="close"]').click();
    assert.equal(await page.locator('[data-pane="8"] .cm-run-line, [data-pane="8"] .cm-stop-line').count(), 0);
  });

  test("a command that runs out of memory says so in the window's words, and the page goes on", async () => {
    const big = join(work, "big.pas");
    writeFileSync(big, `program p;\nvar a,b:integer\nbegin\n${"a:=b;\n".repeat(1_000_000)}a:=b\nend\n`);
    await load(big);
    // The browser refuses the core more memory, as when the machine has no more.
    await page.evaluate(() => {
      globalThis.grow = WebAssembly.Memory.prototype.grow;
      WebAssembly.Memory.prototype.grow = () => {
        throw new RangeError("WebAssembly.Memory.grow(): Maximum memory size exceeded");
      };
    });
    await page.locator("body").press("F10");
    const box = page.locator("dialog[open].message");
    assert.equal(await box.locator(".body").textContent(),
      "Недостаточно памяти для выполнения команды.\n\nРезультаты, которые она не успела получить, удалены.");
    await page.evaluate(() => (WebAssembly.Memory.prototype.grow = globalThis.grow));
    await box.getByRole("button").click();
    await page.waitForFunction(() => document.querySelector('[data-pane="8"]').paneText === "");
    assert.equal((await paneText(1)).length > 6_000_000, true);  // the source pane as it was
    assert.deepEqual(await Promise.all([1, 2].map((k) => isEnabled(`phase${k}`))), [true, false]);
    // A new core translates as before.
    const file = writeSource("after memory", "program p;\nvar a,b:integer\nbegin\na:=b\nend\n", "cp1251");
    await load(file);
    await runAll();
    assert.equal(await paneText(8), batchOut(file, "8", "text").toString("utf8"));
  });

  test("a long F10 names each phase at work in a progress window, then fills the panes", async () => {
    const file = join(work, "long.pas");
    writeFileSync(file, `program p;\nvar a,b:integer\nbegin\n${"a:=b;\n".repeat(200_000)}a:=b\nend\n`);  // over 1 MiB
    await load(file);
    await page.evaluate(() => {
      globalThis.steps = [];
      new MutationObserver(() => {
        const step = document.querySelector("#progress-step")?.textContent;
        if (step && step !== globalThis.steps.at(-1)) globalThis.steps.push(step);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await page.locator("body").press("F10");
    await page.evaluate(() => globalThis.minipas.working);
    assert.deepEqual(await page.evaluate(() => globalThis.steps), ["Форматирование текста...", "Разбиение на слова...",
      "Лексический анализ...", "Синтаксический анализ...", "Трансляция в ASM...", "Вывод результатов..."]);
    assert.equal(await page.locator("dialog[open]").count(), 0);
    assert.equal(await paneText(8), batchOut(file, "8", "text").toString("utf8"));
  });

  test("the panes' context menu: the window's items, each enabled when it can act", async () => {
    await load(writeSource("menu", "program p;\nvar a:integer\nbegin\na:=a\nend\n", "cp1251"));
    const menu = page.locator(".context-menu");
    const items = () => menu.locator('[role="menuitem"]').evaluateAll((list) =>
      list.map((i) => `${i.disabled ? "-" : "+"}${[...i.children].map((c) => c.textContent).join(" ")}`));
    await page.locator('[data-pane="1"] .cm-line').first().click({ button: "right" });
    assert.deepEqual(await items(), ["-Отменить Ctrl+Z", "-Повторить Ctrl+Shift+Z", "-Вырезать Ctrl+X", "-Копировать Ctrl+C",
      "+Вставить Ctrl+V", "-Удалить Del", "+Выделить всё Ctrl+A"]);
    await menu.getByText("Выделить всё").click();
    await page.locator('[data-pane="1"] .cm-line').first().click({ button: "right" });
    await menu.getByText("Удалить").click();
    assert.equal(await paneText(1), "");
    await page.locator('[data-pane="1"] .cm-content').click({ button: "right" });
    assert.deepEqual((await items()).slice(0, 2), ["+Отменить Ctrl+Z", "-Повторить Ctrl+Shift+Z"]);
    await menu.getByText("Отменить").click();
    assert.match(await paneText(1), /^program p;/);
    await page.locator('[data-pane="1"] .cm-content').click({ button: "right" });
    await page.keyboard.press("Escape");
    assert.equal(await menu.count(), 0);
  });

  test("files that are refused leave the source pane as it was", async () => {
    const before = await paneText(1);
    const cases = [
      ["outside Windows-1251", Buffer.from("program p;\nvar a:中\n", "utf8"),
        "Строка 2, позиция 7: символа «中» (U+4E2D) нет в кодировке Windows-1251."],
      ["not UTF-8 after the mark", Buffer.from([0xef, 0xbb, 0xbf, 0x61, 0x0d, 0x0a, 0xff]),
        "Строка 2, позиция 1: байты не составляют символа UTF-8."],
      ["UTF-16 with its mark", Buffer.from("\ufeffprogram p;\r\n", "utf16le"),
        "Файл записан в кодировке UTF-16 (он начинается с её метки порядка байтов). Сохраните его в кодировке UTF-8 или Windows-1251."],
      ["UTF-16 without a mark", Buffer.from("program p;\r\n", "utf16le"),
        "Файл записан в кодировке UTF-16 (каждый второй байт в нём нулевой). Сохраните его в кодировке UTF-8 или Windows-1251."],
    ];
    for (const [name, bytes, reason] of cases) {
      const file = join(work, `${name.replace(/\W+/g, "_")}.pas`);
      writeFileSync(file, bytes);
      await choose(file);
      const box = page.locator("dialog[open]");
      await box.waitFor();
      assert.equal(await box.locator(".body").textContent(),
        `Не удалось прочитать файл\n${name.replace(/\W+/g, "_")}.pas\n\n${reason}`, name);
      assert.deepEqual(await box.getByRole("button").allTextContents(), ["Читать как Windows-1251", "Отмена"], name);
      await box.press("Escape");  // as "Отмена"
      assert.equal(await paneText(1), before, name);
    }
    // The way out: the same bytes taken as Windows-1251, as minipas-batch --encoding cp1251 takes them.
    const file = join(work, "not_UTF_8_after_the_mark.pas");
    await choose(file);
    await page.locator('dialog[open] [data-choice="accept"]').click();
    const expected = batchOut(file, "1", "text", ["--encoding", "cp1251"]).toString("utf8");
    await page.waitForFunction((t) => document.querySelector('[data-pane="1"]').paneText === t, expected);
  });

  test("a file dropped on the page is loaded as a chosen one is", async () => {
    const text = "program дроп;\r\nvar a:integer\r\nbegin\r\na:=a\r\nend\r\n";
    const dropped = await page.evaluateHandle((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], "dropped.pas"));
      return data;
    }, [...cp1251(text)]);
    await page.dispatchEvent('[data-pane="1"] .cm-content', "drop", { dataTransfer: dropped });
    await page.waitForFunction(() => document.querySelector('[data-pane="1"]').paneText.startsWith("program дроп;"));
    assert.equal(await paneText(1), text.replaceAll("\r\n", "\n"));
    assert.equal(await isEnabled("phase2"), false);
  });

  test("a paste past 500 characters keeps what fits and says how much did not", async () => {
    await page.click('[data-button="newSource"]');
    assert.equal(await paneText(1), "");
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.evaluate(() => navigator.clipboard.writeText("x".repeat(620)));
    await page.locator('[data-pane="1"] .cm-content').press("Control+v");
    assert.equal((await paneText(1)).length, 500);
    assert.equal(await page.locator(".toast").textContent(),
      "Вставлено не всё: исходный текст вмещает не больше 500 символов, 120 не поместились.");
    // "Создать новый" is undoable.
    await page.click('[data-button="newSource"]');
    await page.locator('[data-pane="1"] .cm-content').press("Control+z");
    assert.equal((await paneText(1)).length, 500);
  });
});

describe("what the window shows beyond the panes' texts", () => {
  const source = "program p;\nvar a,b:integer\nbegin\n  a:=b;\n  b:=a\nend\n";
  before(async () => {
    await load(writeSource("beyond", source, "cp1251"));
    await runAll();
  });

  // The pane, its page, the line hovered, the tooltip.
  const kTips = [
    [8, 4, "A    dw    ?", "A    dw    ? — слово (16 бит) для переменной A, значение не задано\nОбъявление переменной A"],
    [8, 4, "mov AX,B", "mov AX,B — скопировать значение переменной B в регистр AX\nОператор: A := B (строка 4 исходного текста)"],
    [8, 4, "mov ds,ax", "mov ds,ax — записать адрес сегмента данных в DS: теперь переменные доступны"],
    [6, 2, "<1,9>", "Слово 12: :=\nТаблица ключевых слов, строка 9: :="],
    [6, 2, "<2,3>", "Слово 7: B\nТаблица символических имён, строка 3: B"],
  ];
  for (const [memo, tab, line, tip] of kTips) {
    test(`the tooltip of "${line}" in pane ${memo}: the window's lines and colours, beside the line`, async () => {
      await page.click(`#tab-${tab}`);
      await page.mouse.move(0, 0);
      await page.locator(".minipas-tip").waitFor({ state: "detached" });
      const hovered = page.locator(`[data-pane="${memo}"] .cm-line`, { hasText: line }).first();
      await hovered.hover({ position: { x: 12, y: 5 } });
      assert.equal(await page.locator(".minipas-tip").innerText({ timeout: kWait }), tip);  // as drawn, its line breaks too
      // Placed (drawn first out of sight, then moved into the window): black on light yellow in a black frame.
      const box = page.locator(".cm-tooltip:has(> .minipas-tip)");
      await page.waitForFunction(() => document.querySelector(".cm-tooltip:has(> .minipas-tip)").getBoundingClientRect().top >= 0);
      assert.deepEqual(await box.evaluate((b) => {
        const style = getComputedStyle(b);
        return [style.backgroundColor, style.color, style.borderTopStyle, style.borderTopWidth, style.borderTopColor];
      }), ["rgb(255, 255, 220)", "rgb(0, 0, 0)", "solid", "1px", "rgb(0, 0, 0)"]);
      const [at, shown] = [await hovered.boundingBox(), await box.boundingBox()];
      assert.ok(shown.y >= at.y + at.height - 0.5 || shown.y + shown.height <= at.y + 0.5,
        `the tooltip ${JSON.stringify(shown)} over the line ${JSON.stringify(at)}`);
    });
  }

  // The link marks as drawn: the source pane's words, the assembler pane's lines.
  const linkMarks = () => page.evaluate(() => [1, 8].map((memo) => [...document.querySelectorAll(
    `[data-pane="${memo}"] .cm-linked, [data-pane="${memo}"] .cm-linked-line`)].map((m) => m.textContent.trim()).join("|")));
  const runStep = () => page.locator('.runpanel [data-run="step"]').click();
  // What rests marked, each way it comes, with its marks in the source and
  // assembler panes: the pointer resting on the other statement's assembler
  // line marks that one instead, and once it leaves the pane the first
  // comes back.
  const kResting = [
    ["a caret in the source pane", () => page.locator('[data-pane="1"] .cm-line', { hasText: "a:=b" }).click({ position: { x: 20, y: 5 } }),
      ["", "; A:=B|mov AX,B|mov A,AX|"]],
    ["the run at a statement's line", async () => {
      await page.click('.menu:has([data-item="run"]) > button');
      await page.click('[data-item="run"]');
      while ((await page.locator('[data-pane="1"] .cm-linked').count()) === 0) await runStep();
    }, ["a:=b", ""]],
  ];
  for (const [name, rest, marks] of kResting) {
    test(`hover marks go when the pointer leaves the pane, and those of ${name} come back`, async () => {
      await page.click("#tab-4");
      await rest();
      const resting = await linkMarks();
      assert.deepEqual(resting, marks);
      await page.locator('[data-pane="8"] .cm-line', { hasText: "mov AX,A" }).first().hover({ position: { x: 12, y: 5 } });
      await page.waitForFunction(() => [...document.querySelectorAll('[data-pane="1"] .cm-linked')].map((m) => m.textContent).join("") === "b:=a");
      await page.mouse.move(0, 0);
      await page.waitForFunction((expected) => [1, 8].map((memo) => [...document.querySelectorAll(
        `[data-pane="${memo}"] .cm-linked, [data-pane="${memo}"] .cm-linked-line`)].map((m) => m.textContent.trim()).join("|"))
        .join("\n") === expected, resting.join("\n"));
      if (await page.locator(".runpanel").isVisible()) await page.locator('.runpanel [data-run="close"]').click();
    });
  }

  test("the font dialog opens at the panes' font; a new size alone keeps the face with its stand-ins", async () => {
    const own = await context.newPage();
    try {
      await openPage(own);
      const font = (memo) => own.locator(`[data-pane="${memo}"] .cm-scroller`).evaluate((scroller) => {
        const style = getComputedStyle(scroller);
        return `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      });
      const dialog = own.locator("dialog[open].font");
      const openDialog = async () => {
        await own.click('.menu:has([data-item="font"]) > button');
        await own.click('[data-item="font"]');
        return [await dialog.locator("#font-family").inputValue(), await dialog.locator("#font-size").inputValue(),
          await dialog.locator("#font-bold").isChecked()];
      };
      const start = await font(1);
      assert.match(start, /^700 12px "MS Sans Serif", .*sans-serif$/);
      assert.deepEqual(await openDialog(), ["MS Sans Serif", "12", true]);
      await dialog.locator("#font-size").selectOption("16");
      await dialog.getByRole("button", { name: "OK" }).click();
      for (const memo of [1, 8]) assert.equal(await font(memo), start.replace("12px", "16px"), `pane ${memo}`);
      assert.deepEqual(await openDialog(), ["MS Sans Serif", "16", true]);
      await dialog.locator("#font-family").selectOption("DejaVu Sans Mono");
      await dialog.locator("#font-bold").uncheck();
      await dialog.getByRole("button", { name: "OK" }).click();
      assert.equal(await font(1), '400 16px "DejaVu Sans Mono", monospace');
      assert.deepEqual(await openDialog(), ["DejaVu Sans Mono", "16", false]);
      await dialog.getByRole("button", { name: "Отмена" }).click();
    } finally {
      await own.close();
    }
  });

  test("«Раскраска операторов»: each statement and its assembler lines in one colour, the colours in turn", async () => {
    await page.click("#tab-4");
    await page.click('.menu:has([data-item="statementBands"]) > button');
    await page.click('[data-item="statementBands"]');
    const bands = (memo) => page.locator(`[data-pane="${memo}"] [class*="cm-band-"]`).evaluateAll((marks) =>
      marks.map((m) => `${/cm-band-(\d)/.exec(m.className)[1]} ${m.textContent.trim()}`));
    assert.deepEqual(await bands(1), ["0 a:=b", "1 b:=a"]);
    assert.deepEqual((await bands(8)).filter((b) => / (mov|;)/.test(b)),
      ["0 ; A:=B", "0 mov AX,B", "0 mov A,AX", "1 ; B:=A", "1 mov AX,A", "1 mov B,AX"]);
    await page.click('.menu:has([data-item="statementBands"]) > button');
    await page.click('[data-item="statementBands"]');
    assert.deepEqual(await bands(1), []);
  });

  test("the About window: its texts, its three pictures drawn, its links", async () => {
    await page.click('[data-item="about"]');
    const about = page.locator("dialog[open].about");
    assert.deepEqual(await about.locator("img").evaluateAll((images) => images.map((i) => i.complete && i.naturalWidth > 0)),
      [true, true, true]);
    assert.deepEqual(await about.locator("a").evaluateAll((links) => links.map((a) => a.protocol)), ["mailto:", "https:"]);
    assert.match(await about.locator(".band").textContent(), /^minipas \d{4}/);
    await about.getByRole("button").click();
    assert.equal(await about.count(), 0);
  });
});

describe("the panel «Разбор»", () => {
  const tree = () => page.locator(".treepanel");
  const selected = () => tree().locator('[aria-selected="true"] > .node > .label').textContent();
  // The tree's nodes shown, each as --tree writes its line.
  const treeText = () => tree().locator("[data-tree-node]").evaluateAll((items) =>
    items.map((i) => `${"  ".repeat(Number(i.getAttribute("aria-level")) - 1)}${i.querySelector(".label").textContent}\n`).join(""));
  const openTree = async () => {
    await page.click('.menu:has([data-item="tree"]) > button');
    await page.click('[data-item="tree"]');
  };
  const markedWords = () => page.locator('[data-pane="3"] .cm-linked-line').allTextContents();
  const example = join(work, "tree example.pas");

  test("after F10 on the example the tree is minipas-batch --tree's, node for node", async () => {
    const text = await page.evaluate(() => globalThis.minipas.session.exampleSource());
    writeFileSync(example, Buffer.from(text, "utf8"));
    await load(example);
    assert.equal(await isEnabled("tree"), false);
    await runAll();
    assert.equal(await isEnabled("tree"), true);
    await openTree();
    assert.equal(await tree().locator("[data-tree-node]").count(), 1);  // the check at its first word
    await tree().locator('[data-tree="end"]').click();
    assert.equal(await treeText(), execFileSync(batch, ["--tree", "--utf8", example]).toString());
    assert.equal(await tree().locator("[data-tree-expectation]").textContent(), "Разбор закончен: ошибок нет.");
    // The panel stands beside the panes, over none of them.
    const panel = await tree().boundingBox(), results = await page.locator(".results").boundingBox();
    assert.ok(panel.x >= results.x + results.width, `${panel.x} >= ${results.x + results.width}`);
  });

  test("stepping to the first assignment: the check looks at its \":=\", marked in the words and source panes; \
stepping on to the end grows the same tree", async () => {
    await tree().locator('[data-tree="restart"]').click();
    while (!(await selected()).startsWith("Присваивание")) await tree().locator('[data-tree="step"]').click();
    assert.match(await tree().locator("[data-tree-expectation]").textContent(), /^Слово \d+ «:=»: ожидается ":="\.$/);
    assert.deepEqual(await markedWords(), [":="]);
    assert.equal((await page.locator('[data-pane="1"] .cm-linked').allTextContents()).join(""), ":=");
    assert.deepEqual(await tree().locator(".grammar .current").allTextContents(), ["<присваивание> ::= <имя> := <имя>"]);
    const step = tree().locator('[data-tree="step"]');
    while (await step.isEnabled()) await step.click();
    assert.equal(await treeText(), execFileSync(batch, ["--tree", "--utf8", example]).toString());
  });

  test("selecting a node marks its words in the words pane; a caret there selects the node", async () => {
    // The whole tree, where the last test left it.
    const assignment = tree().locator(".label", { hasText: /^Присваивание/ }).first();
    const text = await assignment.textContent();
    await assignment.click();
    assert.equal((await markedWords()).join(" "), text.slice(text.indexOf(": ") + 2));
    // Its assembler lines too, as a step to one of its words marks them.
    assert.deepEqual((await page.locator('[data-pane="8"] .cm-linked-line').allTextContents()).map((l) => l.trim()),
      ["; A:=B", "mov AX,B", "mov A,AX", ""]);
    await tree().locator(".label").first().click();  // the root, then back by a caret in Memo3
    await page.click("#tab-1");
    await page.locator('[data-pane="3"] .cm-line', { hasText: /^:=$/ }).first().click();
    assert.equal(await selected(), text);
    // An edit of the source closes the panel and takes the command away.
    await page.locator('[data-pane="1"] .cm-content').press("End");
    await page.keyboard.type(" ");
    assert.equal(await tree().isHidden(), true);
    assert.equal(await isEnabled("tree"), false);
  });

  test("a failed check opens on its failing node with the expectation it did not meet", async () => {
    await load(writeSource("tree failing", "program p;\nvar a:integer\nbegin\na:=a;\ncase a 5: a:=1\nend\nend\n", "cp1251"));
    await runAll();
    await openTree();
    assert.equal(await selected(), "Оператор CASE [13-14]: CASE A");
    assert.equal(await tree().locator("[data-tree-expectation]").textContent(),
      'Ошибка на слове 15 «5»: ожидалось OF. Не найден "OF"');
    assert.deepEqual(await markedWords(), ["5"]);
    await tree().locator('[data-tree="close"]').click();
  });
});

describe("the panel «Схема»", () => {
  const scheme = () => page.locator(".schemepanel");
  const open = async (item) => {
    await page.click(`.menu:has([data-item="${item}"]) > button`);
    await page.click(`[data-item="${item}"]`);
  };
  // The statement whose shape is marked, 0 for none.
  const marked = () => page.evaluate(() => Number(document.querySelector('.schemepanel [data-highlight="current"]')
    ?.closest("[data-statement]")?.getAttribute("data-statement") ?? 0));
  // A chart's statements as "N FIRST-LAST shape", from its SVG text.
  const statements = (svg) => [...svg.matchAll(/<g[^>]*data-statement="(\d+)"[^>]*data-words="([\d-]+)"/g)].map((m) => `${m[1]} ${m[2]}`);
  const example = join(work, "scheme example.pas");

  test("after a clean check the chart is minipas-batch --flowchart's, and «Сохранить рисунок...» downloads it", async () => {
    const text = await page.evaluate(() => globalThis.minipas.session.exampleSource());
    writeFileSync(example, Buffer.from(text, "utf8"));
    await load(example);
    assert.equal(await isEnabled("scheme"), false);
    await runAll();
    assert.equal(await isEnabled("scheme"), true);
    await open("scheme");
    const expected = execFileSync(batch, ["--flowchart", example]).toString();
    const shown = await scheme().locator(".picture").innerHTML();
    assert.deepEqual(statements(shown), statements(expected));
    assert.equal(statements(expected).length, 6);
    const [saved] = await Promise.all([page.waitForEvent("download"), scheme().locator('[data-scheme="save"]').click()]);
    assert.equal(saved.suggestedFilename(), "Схема.svg");
    assert.equal(readFileSync(await saved.path()).toString(), expected);
    const panel = await scheme().boundingBox(), results = await page.locator(".results").boundingBox();
    assert.ok(panel.x >= results.x + results.width, `${panel.x} >= ${results.x + results.width}`);
  });

  test("a click on a shape marks its statement in the source pane; a caret on a statement marks its shape", async () => {
    await scheme().locator("#statement-2").click();
    assert.equal(await marked(), 2);
    assert.equal((await page.locator('[data-pane="1"] .cm-linked').allTextContents()).join(""), "a:=c;");
    await page.click("#tab-1");
    await page.locator('[data-pane="3"] .cm-line', { hasText: /^:=$/ }).nth(3).click();  // the ":=" of b:=c
    assert.equal(await marked(), 5);
    // The arrow keys on the chart go from statement to statement.
    await scheme().locator(".picture").press("ArrowDown");
    assert.equal(await marked(), 6);
    assert.equal((await page.locator('[data-pane="1"] .cm-linked').allTextContents()).join(""), "c:=a");
  });

  test("during a run the statement about to run is marked, and the branch its CASE takes drawn thicker", async () => {
    await open("run");
    await page.locator('input[data-variable="C"]').fill("10");
    await page.locator('input[data-variable="C"]').press("Tab");
    const step = page.locator('[data-run="step"]');
    while ((await marked()) !== 3) await step.click();
    assert.deepEqual(await scheme().locator("[data-taken]").evaluateAll((edges) => edges.map((e) => e.dataset.branch)), ["2"]);
    await page.click('[data-run="close"]');
    assert.equal(await scheme().locator("[data-taken]").count(), 0);
    // An edit of the source closes the panel and takes the command away.
    await page.locator('[data-pane="1"] .cm-content').press("End");
    await page.keyboard.type(" ");
    assert.equal(await scheme().isHidden(), true);
    assert.equal(await isEnabled("scheme"), false);
  });

  test("stepping «Разбор» moves the marked box along its rule's diagram; the failing word's box is red", async () => {
    const place = () => page.evaluate(() => [...document.querySelectorAll("[data-tree-diagram] [data-highlight]")].map((box) =>
      `${box.closest("[data-rule]").dataset.rule} ${box.dataset.box} ${box.dataset.highlight}`).join(", "));
    await runAll();
    await open("tree");
    const places = [await place()];
    for (let k = 0; k < 3; ++k) {
      await page.click('[data-tree="step"]');
      places.push(await place());
    }
    assert.equal(new Set(places).size, places.length, places.join(" | "));
    assert.match(places[0], / 0 current$/);
    await load(writeSource("diagram failing", "program p;\nvar a:integer\nbegin\ncase a 5: a:=1\nend\nend\n", "cp1251"));
    await runAll();
    await open("tree");
    assert.match(await place(), / failed$/);
    await page.click('[data-tree="close"]');
  });
});

test("the page opens from disk with the network off, and asks for nothing outside itself", async () => {
  const offline = await context.newPage();
  await context.setOffline(true);
  const outside = [];
  offline.on("request", (r) => {
    if (!/^(file|data|blob):/.test(r.url())) outside.push(r.url());
  });
  try {
    await openPage(offline);
    assert.match(await offline.evaluate(() => document.querySelector('[data-pane="1"]').paneText), /^program lum;/);
    assert.equal(await offline.title(), "minipas — учебный транслятор");
    await offline.locator("body").press("F10");
    await offline.evaluate(() => globalThis.minipas.working);
    assert.match(await offline.evaluate(() => document.querySelector('[data-pane="8"]').paneText), /^Data Segment/);
    assert.deepEqual(outside, []);
  } finally {
    await context.setOffline(false);
    await offline.close();
  }
});
