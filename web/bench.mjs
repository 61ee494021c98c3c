// The page's figures for scripts/bench, in Debian's chromium: one line a
// figure, its name, then its values in ms, tab-separated.
//
//   node web/bench.mjs PAGE BATCH ONE-MB.pas TEN-MB.pas RUNS
//
// open   the page opened cold (a new browser each run) from file:// to the
//        example shown: the first paint with content, which comes only
//        once the window is built
// f10    F10 on the 1 MB program to the last pane filled (the frame after
//        the command), in turns with minipas-batch --pane 8 on the file;
//        the values: page, batch, their ratio
// load   the 10 MB file loaded into the source pane, to the frame after:
//        a file on disk, chosen through a file input, read as the window
//        reads its file (a File made in memory would time the browser
//        copying it to its own store instead)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const [pagePath, batch, oneMb, tenMb, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
const url = pathToFileURL(pagePath).href;
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

async function browser() {
  const dir = mkdtempSync(join(tmpdir(), "minipas-bench-"));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    viewport: { width: 1280, height: 720 },
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  context.setDefaultTimeout(120_000);
  return { context, page: context.pages()[0] ?? (await context.newPage()), dir };
}

async function close({ context, dir }) {
  await context.close();
  rmSync(dir, { recursive: true, force: true });
}

// A file handed to the page's load command, timed to the frame after.
async function timeLoad(page, name, bytes) {
  return page.evaluate(async ({ name, base64 }) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const file = new File([data], name);
    const t0 = performance.now();
    await window.minipas.load(file);
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    return performance.now() - t0;
  }, { name, base64: bytes.toString("base64") });
}

// A file on disk handed to the page's load command, timed to the frame after.
async function timeDiskLoad(page, path) {
  await page.evaluate(() => {
    if (document.getElementById("bench-file")) return;
    document.body.append(Object.assign(document.createElement("input"), { type: "file", id: "bench-file", hidden: true }));
  });
  await page.setInputFiles("#bench-file", path);
  return page.evaluate(async () => {
    const file = document.getElementById("bench-file").files[0];
    const t0 = performance.now();
    await window.minipas.load(file);
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    return performance.now() - t0;
  });
}

function timeBatch(file) {
  const t0 = process.hrtime.bigint();
  execFileSync(batch, ["--pane", "8", file], { stdio: ["ignore", "ignore", "ignore"], maxBuffer: 1 << 30 });
  return Number(process.hrtime.bigint() - t0) / 1e6;
}

const open = [];
for (let i = 0; i <= runs; ++i) {
  const b = await browser();
  await b.page.goto(url);
  await b.page.waitForSelector("body[data-ready]");
  const shown = await b.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(() =>
    resolve(performance.getEntriesByName("first-contentful-paint")[0]?.startTime)))));
  if (i > 0) open.push(shown);
  await close(b);
}
console.log(["open", median(open).toFixed(1)].join("\t"));

const b = await browser();
await b.page.goto(url);
await b.page.waitForSelector("body[data-ready]");
const f10 = [], f10batch = [], ratios = [];
await timeLoad(b.page, "1mb.pas", readFileSync(oneMb));
for (let i = 0; i <= runs; ++i) {
  const page = await b.page.evaluate(async () => {
    const t0 = performance.now();
    document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "F10", bubbles: true }));
    await window.minipas.working;  // a command with a progress window draws between its phases
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    return performance.now() - t0;
  });
  const reference = timeBatch(oneMb);
  if (i > 0) {
    f10.push(page);
    f10batch.push(reference);
    ratios.push(page / reference);
  }
}
console.log(["f10", median(f10).toFixed(1), median(f10batch).toFixed(1), median(ratios).toFixed(2)].join("\t"));

const load = [];
for (let i = 0; i <= runs; ++i) {
  await timeLoad(b.page, "empty.pas", Buffer.from(""));
  const ms = await timeDiskLoad(b.page, tenMb);
  if (i > 0) load.push(ms);
}
console.log(["load", median(load).toFixed(1)].join("\t"));
await close(b);
