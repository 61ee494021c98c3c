// Puts the page together: the interface bundled by esbuild, the core
// (one JavaScript file holding its WebAssembly), the pictures as data
// addresses and the style, all inside one HTML file.
//
//   node web/build.mjs CORE.js PICTURES-DIR OUT.html
import { build } from "esbuild";
import { readFileSync, writeFileSync, existsSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [corePath, pictureDir, outPath] = process.argv.slice(2);

const app = await build({
  entryPoints: [join(here, "src/main.ts")],
  bundle: true,
  minify: true,
  format: "iife",
  target: "es2020",
  write: false,
  legalComments: "none",
});

function dataUrl(file, type) {
  return `data:${type};base64,${readFileSync(join(pictureDir, file)).toString("base64")}`;
}
// The About window's bitmap as PNG when netpbm is at hand: a third of the size.
function bitmap() {
  try {
    const pnm = execFileSync("bmptopnm", [join(pictureDir, "about.bmp")], { stdio: ["ignore", "pipe", "ignore"] });
    const png = execFileSync("pnmtopng", ["-compression", "9"], { input: pnm, stdio: ["pipe", "pipe", "ignore"] });
    return `data:image/png;base64,${png.toString("base64")}`;
  } catch {
    return dataUrl("about.bmp", "image/bmp");
  }
}
const pictures = {
  new: dataUrl("new.png", "image/png"),
  open: dataUrl("open.png", "image/png"),
  save: dataUrl("save.png", "image/png"),
  aboutBitmap: bitmap(),
  aboutJpeg: dataUrl("about.jpg", "image/jpeg"),
  aboutAnimation: dataUrl("phases.gif", "image/gif"),
  icon: dataUrl("icon-32.png", "image/png"),
};

// What the page says until its translator has started: MainText::kStarting,
// with the rest of the window's texts.
function startingText() {
  const strings = readFileSync(join(here, "../ui/Strings.h"), "utf8");
  const text = /\bkStarting\[\] = "([^"\\]*)";/.exec(strings)?.[1];
  if (!text) throw new Error("ui/Strings.h holds no kStarting");
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;");
}

// Nothing inside a script may close it early.
const script = (text) => text.replace(/<\/(script)/gi, "<\\/$1");
const parts = {
  STYLE: readFileSync(join(here, "src/style.css"), "utf8"),
  // The core starts at once: its WebAssembly compiles while the browser
  // reads the rest of the page and the interface's code.
  CORE: script(readFileSync(corePath, "utf8")) + "\nvar minipasCore = createCore();",
  PICTURES: `var minipasPictures = ${JSON.stringify(pictures)};`,
  APP: script(app.outputFiles[0].text),
  STARTING: startingText(),
};
let page = readFileSync(join(here, "page.html"), "utf8");
page = page.replace("<title>", `<link rel="icon" href="${pictures.icon}">\n<title>`);
page = page.replace(/\/\*(STYLE|CORE|PICTURES|APP|STARTING)\*\//g, (_, name) => parts[name]);
writeFileSync(outPath, page);
